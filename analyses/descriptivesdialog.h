#pragma once

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

namespace Ui {
class DescriptivesDialog;
}

class MainWindow;
class QListWidgetItem;

// Ticks the variables whose descriptive statistics are written.
class DescriptivesDialog : public QDialog {
    Q_OBJECT

public:
    // `main_window` (may be null) is asked whether a ticked name is shared by
    // two columns before the dialog accepts.
    DescriptivesDialog(const std::vector<std::string>& variables, MainWindow* main_window,
                       QWidget* parent = nullptr);
    ~DescriptivesDialog() override;

    void update_ok();
    // The ticked variables, in list order.
    QStringList variables() const;
    // Ticks the earlier choice's variables that the list still offers.
    void restore(const QStringList& names);

private slots:
    void on_variables_itemChanged(QListWidgetItem* item);
    void on_buttonBox_accepted();

private:
    Ui::DescriptivesDialog* ui;
    MainWindow* main_window;
};
