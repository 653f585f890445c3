// The File menu's data commands: Open, Save, Save As and the sheet writer.
#include "app/mainwindow.h"

#include "app/settings.h"
#include "app/sheetheader.h"
#include "data/datafile.h"
#include "ui_mainwindow.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTextStream>

void MainWindow::on_actionOpen_triggered() {
    if (!save())
        return;
    const QString name = QFileDialog::getOpenFileName(
        this, "Open File", lastDirectory,
        "Data Files (*.dat *.csv *.txt);;Tab Separated (*.dat);;Comma Separated "
        "(*.csv);;Space Separated (*.txt);;All Files (*.*)");
    if (name.isEmpty())
        return;
    remember_directory(name);
    open_file(name);
}

bool MainWindow::open_file(const QString& name) {
    // The sheet, its file name and the title change only once the file has
    // really been read, so that a failed Open never lets a later Save
    // overwrite the chosen file with the old sheet.
    if (DataFile::delimiter_for(name) == 0) {
        QMessageBox::critical(this, "Error",
                              "The file type is not supported. Data files must end in "
                              ".csv, .dat or .txt.");
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, "Error", "Could not open file");
        return false;
    }

    QTableWidget* sheet = ui->tableWidget;
    sheet->setSortingEnabled(false);
    sheet->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    {
        const QSignalBlocker blocker(sheet);
        sheet->clear();
    }
    DataFile reader(&file, sheet);
    reader.read(name);
    file.close();
    fit_columns_to_contents(sheet);

    fileName = name;
    setWindowTitle(name);
    set_modified(false);

    if (reader.lines_not_read > 0) {
        // The data end at the first empty line; say so rather than leave
        // the rest out silently.
        const QString rest = reader.lines_not_read == 1
                                 ? QString("1 line after it was not read.")
                                 : QString("%1 lines after it were not read.")
                                       .arg(reader.lines_not_read);
        QMessageBox::warning(this, "Data Not Read",
                             QString("Reading stopped at the empty line %1. ")
                                     .arg(reader.stop_line) + rest);
    }
    return true;
}

bool MainWindow::save_to(const QString& name) {
    if (!write_csv(name))
        return false;
    fileName = name;
    setWindowTitle(name);
    modified = false;
    return true;
}

bool MainWindow::save_as() {
    const QString name =
        QFileDialog::getSaveFileName(this, "Save File", lastDirectory, "Comma Separated (*.csv)");
    if (name.isEmpty())
        return false;
    remember_directory(name);
    const bool written = save_to(name);
    update_menus();
    return written;
}

void MainWindow::on_actionSave_triggered() {
    if (fileName.isEmpty())
        save_as();
    else
        save_to(fileName);
    update_menus();
}

void MainWindow::on_actionSave_As_triggered() { save_as(); }

bool MainWindow::write_csv(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::critical(this, "Error opening file", "Unable to open file " + name);
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    const QTableWidget* sheet = ui->tableWidget;
    const int columns = sheet->columnCount();
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem* h = sheet->horizontalHeaderItem(c);
        QString header = h ? h->text() : QString();
        header.replace(QLatin1String("\\"), QLatin1String("\\\\"));
        header.replace(QLatin1String("\""), QLatin1String("\\\""));
        if (c > 0)
            out << ',';
        out << '"' << header << '"';
    }
    out << '\n';
    for (int r = 0; r < sheet->rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out << ',';
            out << csv_field(get_cell(r, c));
        }
        out << '\n';
    }
    out.flush();
    file.close();
    return file.error() == QFileDevice::NoError;
}
