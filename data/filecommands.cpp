// The File menu's data commands: Open, Save, Save As and the sheet writer.
#include "app/mainwindow.h"

#include "app/savefile.h"
#include "app/script.h"
#include "app/settings.h"
#include "app/sheetheader.h"
#include "data/datafile.h"
#include "data/statfile.h"
#include "ui_mainwindow.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>

namespace {

// Names and cell texts come from the file: never read as markup.
void show_plain_message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void MainWindow::on_actionOpen_triggered() {
    if (!may_discard())
        return;
    const QString name = QFileDialog::getOpenFileName(
        this, "Open File", lastDirectory,
        "Data Files (*.dat *.csv *.txt *.sav *.zsav *.por *.dta);;Tab Separated (*.dat);;Comma "
        "Separated (*.csv);;Space Separated (*.txt);;SPSS (*.sav *.zsav *.por);;Stata "
        "(*.dta);;All Files (*.*)");
    if (name.isEmpty())
        return;
    remember_directory(name);
    open_file(name);
}

bool MainWindow::open_file(const QString& name) {
    // The sheet, its file name and the title change only once the file has
    // really been read, so that a failed Open never lets a later Save
    // overwrite the chosen file with the old sheet.
    if (!DataFile::supported(name)) {
        QMessageBox::critical(this, "Error",
                              "The file type is not supported. Data files must end in "
                              ".csv, .dat, .txt, .sav, .zsav, .por or .dta.");
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, "Error", "Could not open file");
        return false;
    }

    DataFile reader(&file, &table_sheet);
    const bool read = reader.read(name);
    file.close();
    if (!read) {
        // Nothing was read: the sheet and its file name stay as they were.
        QMessageBox::warning(this, "Data Not Read", reader.error);
        return false;
    }
    fit_columns_to_contents(ui->tableWidget);

    fileName = name;
    setWindowTitle(name);
    selection_count->clear();
    set_modified(false);
    record("open " + script_word(QFileInfo(name).absoluteFilePath()));

    // What was read differently from what the file says is reported, each
    // kind of problem in one box however often it occurs.
    if (!reader.names_message.isEmpty())
        show_plain_message(this, QMessageBox::Critical, "Invalid Variable", reader.names_message);
    if (!reader.numbers_message.isEmpty())
        show_plain_message(this, QMessageBox::Warning, "Missing Values", reader.numbers_message);
    // Value labels are not applied (the analyses need the numbers), but the
    // user sees once what the numbers stand for.
    if (!reader.value_labels.empty()) {
        QString text;
        for (const QString& line : reader.value_labels)
            text += line + '\n';
        output(text + '\n');
    }
    if (reader.lines_not_read > 0) {
        // The data end at the first empty line; say so rather than leave
        // the rest out silently.
        QMessageBox::warning(this, "Data Not Read",
                             DataFile::stop_message(reader.stop_line, reader.lines_not_read));
    }
    return true;
}

bool MainWindow::save_to(const QString& name) {
    if (!write_csv(name))
        return false;
    record("save " + script_word(QFileInfo(name).absoluteFilePath()));
    fileName = name;
    setWindowTitle(name);
    modified = false;
    return true;
}

bool MainWindow::save_as() {
    // A file of a statistics package is only read: its data are offered a
    // comma-separated file of the same name beside it.
    const QString start = statfile::is_stat_file(fileName)
                              ? QFileInfo(fileName).path() + '/' +
                                    QFileInfo(fileName).completeBaseName() + ".csv"
                              : lastDirectory;
    const QString name =
        ask_save_file_name(this, "Save File", start, "Comma Separated (*.csv)", "csv");
    if (name.isEmpty())
        return false;
    if (statfile::is_stat_file(name)) {
        QMessageBox::critical(this, "Error",
                              "The data are saved as comma-separated text only; a file of "
                              "that type would be overwritten with it. Please choose a name "
                              "ending in .csv.");
        return false;
    }
    remember_directory(name);
    const bool written = save_to(name);
    update_menus();
    return written;
}

void MainWindow::on_actionSave_triggered() {
    if (statfile::needs_new_name(fileName))
        save_as();
    else
        save_to(fileName);
    update_menus();
}

void MainWindow::on_actionSave_As_triggered() { save_as(); }

bool MainWindow::write_csv(const QString& name) {
    // The old file stays whole until the new one is complete.
    return write_whole_file(this, name, sheet_csv(table_sheet));
}
