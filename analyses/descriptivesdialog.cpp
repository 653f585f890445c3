/*
 * Shows the variables as a checkable list, all unticked, and enables OK only while at least one is
 * ticked; update_ok runs again on each item change. restore only ticks the names the list still
 * offers and never unticks, so the earlier ticks from the constructor's state remain. On OK the
 * ticked names go through the shared-name check of the main window, and the dialog stays open when
 * that check refuses them.
 */
#include "analyses/descriptivesdialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "ui_descriptivesdialog.h"

#include <QPushButton>

DescriptivesDialog::DescriptivesDialog(const std::vector<std::string>& variables,
                                       MainWindow* main_window, QWidget* parent)
    : QDialog(parent), ui(new Ui::DescriptivesDialog), main_window(main_window) {
    ui->setupUi(this);
    for (const std::string& name : variables) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), ui->variables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    update_ok();
}

DescriptivesDialog::~DescriptivesDialog() {
    delete ui;
}

QStringList DescriptivesDialog::variables() const {
    QStringList names;
    for (int i = 0; i < ui->variables->count(); ++i)
        if (ui->variables->item(i)->checkState() == Qt::Checked)
            names << ui->variables->item(i)->text();
    return names;
}

void DescriptivesDialog::restore(const QStringList& names) {
    for (int i = 0; i < ui->variables->count(); ++i)
        if (names.contains(ui->variables->item(i)->text()))
            ui->variables->item(i)->setCheckState(Qt::Checked);
    update_ok();
}

void DescriptivesDialog::update_ok() {
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!variables().isEmpty());
}

void DescriptivesDialog::on_variables_itemChanged(QListWidgetItem*) {
    update_ok();
}

void DescriptivesDialog::on_buttonBox_accepted() {
    // A name two columns share would read the first of them only.
    if (main_window && !check_names_unshared(this, *main_window, variables()))
        return;
    accept();
}
