// The results pane: appending reports, printing and saving them.
#include "app/mainwindow.h"

#include "output/reportscroll.h"
#include "app/savefile.h"
#include "output/printing.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>

void MainWindow::start_output() {
    QTextCursor cursor = ui->results->textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::End);
    ui->results->setTextCursor(cursor);
    ReportScroll::report_starts(ui->results);
}

void MainWindow::output(const QString& text) {
    start_output();
    ui->results->insertPlainText(text);
    // Lines are not wrapped: the pane follows the cursor down, but stays at
    // the left edge where every report line begins.
    ui->results->horizontalScrollBar()->setValue(0);
}

void MainWindow::output_filename() { output("File: " + fileName + "\n"); }

void MainWindow::on_actionPrint_Results_triggered() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Document");
    if (dialog.exec() == QDialog::Accepted)
        print_results(printer);
}

void MainWindow::print_results(QPrinter& printer) {
    results_print_document(ui->results->toPlainText(), ui->results->font(), printer)
        ->print(&printer);
}

void MainWindow::on_actionSave_Results_triggered() { save_results(); }

bool MainWindow::save_results() {
    const QString name =
        ask_save_file_name(this, "Save Results", lastDirectory, "Text Files (*.txt)", "txt");
    if (name.isEmpty())
        return false;
    remember_directory(name);
    if (!write_whole_file(this, name, ui->results->toPlainText().toUtf8()))
        return false;
    // What the pane holds now is kept: only later reports count as unsaved.
    results_unsaved = false;
    return true;
}

bool MainWindow::ask_save_results() {
    if (!results_unsaved)
        return true;
    QMessageBox box(this);
    box.setText("Do you want to save the results?");
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    const int answer = box.exec();
    if (answer == QMessageBox::Discard) {
        // Asked once for these results: the next command does not ask again.
        results_unsaved = false;
        return true;
    }
    if (answer != QMessageBox::Save)
        return false;
    return save_results();
}
