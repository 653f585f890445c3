#pragma once

#include <QDialog>
#include <string>
#include <vector>

namespace Ui {
class CoincidenceDialog;
}

class MainWindow;
class QAbstractButton;

// Picks the sets whose coincidence is measured: variables, each as it is or
// negated, in the order chosen.
class CoincidenceDialog : public QDialog {
    Q_OBJECT

public:
    // `main_window` (may be null) is asked whether a chosen name is shared by
    // two columns before the dialog accepts.
    CoincidenceDialog(const std::vector<std::string>& variables, MainWindow* main_window,
                      QWidget* parent = nullptr);
    ~CoincidenceDialog() override;

    void update_buttons();
    // Moves the earlier choice's sets that the list still offers into the
    // chosen list, in their order.
    void restore(const QStringList& names);

    // Filled on OK: the chosen names, "~" in front of a negated one.
    std::vector<std::string> chosen;

private slots:
    void on_add_clicked();
    void on_add_negated_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_variables_itemSelectionChanged();

private:
    void fill_variables();
    void move_current(const QString& prefix);

    Ui::CoincidenceDialog* ui;
    const std::vector<std::string>& variable_list;
    MainWindow* main_window;
};
