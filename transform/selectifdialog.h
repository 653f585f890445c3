#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

namespace Ui {
class SelectIfDialog;
}

class QListWidgetItem;

// Cases > Select If: the condition, with lists of the numeric variables, the
// functions and the operators to insert. OK is always enabled.
class SelectIfDialog : public QDialog {
    Q_OBJECT

public:
    SelectIfDialog(const std::vector<std::string>& variables, QWidget* parent = nullptr);
    ~SelectIfDialog() override;

    QString expression() const;

public slots:
    // Refuses names that two columns of the sheet share.
    void accept() override;

private slots:
    void on_functions_itemClicked(QListWidgetItem* item);
    void on_operators_itemClicked(QListWidgetItem* item);
    void on_variables_itemClicked(QListWidgetItem* item);

private:
    Ui::SelectIfDialog* ui;
};
