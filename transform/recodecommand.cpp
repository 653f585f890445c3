// Variables > Recode: the dialog and the progress around the command of
// transform/recode.cpp.
#include "app/busy.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "transform/recode.h"
#include "transform/recodedialog.h"
#include "transform/sheetcells.h"
#include "ui_mainwindow.h"

void MainWindow::on_actionRecode_triggered() {
    std::vector<std::string> numeric;
    get_variables(numeric, false);
    RecodeDialog dialog(numeric, this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const bool code_new = dialog.code_new();
    QStringList sources;
    if (code_new)
        sources << dialog.from();
    else
        for (const QString& name : dialog.variables())
            sources << name;
    const QString new_name = code_new ? dialog.new_name() : QString();
    RecodeCommand command(table_sheet, dialog.rules(), sources, new_name);
    {
        // The new values are worked out before any is written, so that
        // Cancel in the progress dialog leaves the sheet as it was.
        WorkProgress progress("Recode", "Recoding...", this);
        if (!command.compute([&](unsigned long long done, unsigned long long total) {
                return progress.step(done, total);
            }))
            return;
        progress.last_stage("Writing the values...");
        record("recode " +
               (code_new ? script_word(sources.first()) + " into " + script_word(new_name)
                         : script_words(sources)) +
               " " + recode_rules_text(dialog.rules()));
        const SortingPause pause(ui->tableWidget);
        command.write(table_sheet, *this);
    }
    set_modified(true);
}
