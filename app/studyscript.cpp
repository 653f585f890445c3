// File > Save Script and Run Script: the session's study script. Each command
// records its line (with the answers of its dialogs) through record(); Save
// Script writes them, Run Script runs a script on the desktop's sheet and
// pane through the same runner as `lumbo run`.
#include "app/mainwindow.h"

#include "app/savefile.h"
#include "app/script.h"
#include "app/sheetheader.h"
#include "data/sheet.h"
#include "output/writer.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>

namespace {

// The line's file name (of open or save) when it names one, else empty.
bool file_line(const ScriptLine& line) {
    return (starts_with(line, {"open"}) || starts_with(line, {"save"})) && line.words.size() == 2;
}

} // namespace

void MainWindow::record(const QString& line) { script_lines << line; }

void MainWindow::record_extended() {
    if (extended_reports() == script_extended)
        return;
    script_extended = extended_reports();
    record(script_extended ? "extended on" : "extended off");
}

QString MainWindow::script_text(const QString& name) const {
    // File names relative to the script, so that a study folder can move
    // with its script.
    const QDir dir = QFileInfo(name).absoluteDir();
    QString text;
    for (const QString& line : script_lines) {
        std::vector<ScriptLine> parsed;
        QString error;
        int error_line = 0;
        if (split_script(line, parsed, error, error_line) && parsed.size() == 1 &&
            file_line(parsed[0]))
            text += parsed[0].words[0] + ' ' + script_word(dir.relativeFilePath(parsed[0].words[1]));
        else
            text += line;
        text += '\n';
    }
    return text;
}

void MainWindow::on_actionSave_Script_triggered() {
    const QString name = ask_save_file_name(this, "Save Script", lastDirectory,
                                            "Study Scripts (*.lumbo)", "lumbo");
    if (name.isEmpty())
        return;
    remember_directory(name);
    write_whole_file(this, name, script_text(name).toUtf8());
}

bool MainWindow::run_study_script(const QString& name, const QString& text) {
    // The script runs on a copy of the sheet into a text of its own; only a
    // script that runs to its end changes the sheet and the pane, so that a
    // refused line leaves the session as it was.
    MemorySheet sheet;
    copy_sheet(table_sheet, sheet);
    QString report;
    StringSink sink(&report);
    ScriptContext context(name, sheet, sink);
    context.data_file = fileName;
    context.have_data = table_sheet.column_count() > 0;
    context.extended = extended_reports();
    QString error;
    if (!run_script(context, text, error)) {
        QMessageBox box(QMessageBox::Critical, "Script Problem", error, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }

    {
        // Copying the script's sheet in is no edit of the user's: whether
        // the data changed is the script's to say, below.
        const QSignalBlocker blocker(ui->tableWidget);
        copy_sheet(sheet, table_sheet);
    }
    fit_columns_to_contents(ui->tableWidget);
    // The script ran with Extended Reports as it stood; its own extended
    // lines leave the check mark where they end.
    record_extended();
    ui->actionExtended_Reports->setChecked(context.extended);
    if (context.opened) {
        fileName = context.data_file;
        // A sheet that belongs to no file (New From Expression) is untitled.
        setWindowTitle(fileName.isEmpty() ? QString("Untitled") : fileName);
        set_modified(context.sheet_changed);
    } else if (context.sheet_changed) {
        set_modified(true);
    }
    if (!report.isEmpty())
        output(report);
    // Cases left out and falling calibrations, where the truth table window
    // shows its cases left out.
    const QStringList warnings = context.warning_lines();
    if (!warnings.isEmpty())
        statusBar()->showMessage(warnings.join("; "));

    // The lines become part of this session's script, file names made
    // absolute since the script's folder no longer anchors them.
    std::vector<ScriptLine> lines;
    int error_line = 0;
    split_script(text, lines, error, error_line);
    for (const ScriptLine& line : lines)
        record(file_line(line) ? line.words[0] + ' ' + script_word(context.path(line.words[1]))
                               : line.text.trimmed());
    script_extended = context.extended;
    return true;
}

void MainWindow::on_actionRun_Script_triggered() {
    const QString name = QFileDialog::getOpenFileName(this, "Run Script", lastDirectory,
                                                      "Study Scripts (*.lumbo);;All Files (*)");
    if (name.isEmpty())
        return;
    remember_directory(name);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, "Error", "Could not open file");
        return;
    }
    const QString text = script_file_text(file.readAll());
    // A script that opens data or starts a new sheet replaces the sheet: the
    // usual questions first.
    std::vector<ScriptLine> lines;
    QString error;
    int error_line = 0;
    if (split_script(text, lines, error, error_line)) {
        for (const ScriptLine& line : lines)
            if ((starts_with(line, {"open"}) || (starts_with(line, {"new"}) && line.words.size() == 1)) &&
                !may_discard())
                return;
    }
    run_study_script(name, text);
}
