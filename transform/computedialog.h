#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

namespace Ui {
class ComputeDialog;
}

class QListWidgetItem;

// Variables > Compute: the target name and the expression, with lists of the
// numeric variables, the functions and the operators to insert.
class ComputeDialog : public QDialog {
    Q_OBJECT

public:
    ComputeDialog(const std::vector<std::string>& variables, QWidget* parent = nullptr);
    ~ComputeDialog() override;

    QString expression() const;
    QString target() const;
    // OK only with a target and an expression, and a target that is no
    // numeric variable (those are replaced through a new name, never by
    // accident).
    void update_buttons();

public slots:
    // Refuses names that two columns of the sheet share.
    void accept() override;

private slots:
    void on_expression_textChanged();
    void on_target_textChanged(const QString& text);
    void on_functions_itemClicked(QListWidgetItem* item);
    void on_operators_itemClicked(QListWidgetItem* item);
    void on_variables_itemClicked(QListWidgetItem* item);

private:
    Ui::ComputeDialog* ui;
};
