#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

namespace Ui {
class RecodeDialog;
}

class QListWidgetItem;
class Rule;

// Variables > Recode: the rules, and either a new variable based on one
// variable or the existing variables to recode in place. Owns its rules.
class RecodeDialog : public QDialog {
    Q_OBJECT

public:
    RecodeDialog(const std::vector<std::string>& variables, QWidget* parent = nullptr);
    ~RecodeDialog() override;

    bool code_new() const;
    QString new_name() const;
    QString from() const;
    std::vector<QString> variables() const;
    const std::vector<Rule*>& rules() const { return rule_list; }

    void update_ok();

public slots:
    // Refuses names that two columns of the sheet share.
    void accept() override;

private slots:
    void on_code_clicked();
    void on_recode_clicked();
    void on_add_clicked();
    void on_remove_clicked();
    void on_rules_itemSelectionChanged();
    void on_variables_itemChanged(QListWidgetItem* item);
    void on_new_variable_textEdited(const QString& text);
    void on_value_old_value_textChanged(const QString& text);
    void on_lh_low_textChanged(const QString& text);
    void on_lh_high_textChanged(const QString& text);
    void on_high_textChanged(const QString& text);
    void on_low_textChanged(const QString& text);
    void on_value_new_value_textChanged(const QString& text);

private:
    void show_code_widgets(bool code);
    // A "Value Required" style box, focus on the field; always false.
    bool refuse(const QString& title, QWidget* field);

    std::vector<Rule*> rule_list; // owned, in the order added
    Ui::RecodeDialog* ui;
};
