// The results pane: appending reports, printing and saving them.
#include "app/mainwindow.h"

#include "output/reportscroll.h"
#include "ui_mainwindow.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextStream>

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
        ui->results->print(&printer);
}

void MainWindow::on_actionSave_Results_triggered() {
    const QString name =
        QFileDialog::getSaveFileName(this, "Save Results", lastDirectory, "Text Files (*.txt)");
    if (name.isEmpty())
        return;
    remember_directory(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Saying nothing here would leave the user believing the results were kept.
        QMessageBox::critical(this, "Error opening file", "Unable to open file " + name);
        return;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << ui->results->toPlainText();
}
