/*
 * Each check asks a helper for a refusal message, shows it in a message box with the given parent
 * when it is not empty, and returns false; an empty message means the input passes. The one
 * exception is is_name_shared, which counts the sheet's columns carrying a name itself and shows
 * nothing. None of these functions changes the sheet or the main window.
 */
#include "app/checks.h"

#include "app/mainwindow.h"

#include <QMessageBox>
#include <cmath>
#include <vector>

bool is_name_shared(const MainWindow& main_window, const QString& name) {
    QString plain = name;
    if (plain.startsWith(QLatin1Char('~')))
        plain.remove(0, 1);
    std::vector<std::string> names;
    main_window.get_columns(names);
    const std::string wanted = plain.toStdString();
    // The loop returns at the second match. A name carried by one column, or by none, gives false,
    // and "~A" tests the same columns as "A".
    int count = 0;
    for (const std::string& n : names)
        if (n == wanted && ++count > 1)
            return true;
    return false;
}

bool check_names_unshared(QWidget* parent, const MainWindow& main_window, const QStringList& names) {
    const QString message = shared_name_message(main_window.data_sheet(), names);
    if (message.isEmpty())
        return true;
    QMessageBox::warning(parent, "Invalid Variable", message);
    return false;
}

bool check_conditions_differ_in_more_than_case(QWidget* parent, const QStringList& conditions) {
    const QString message = letter_case_clash(conditions);
    if (message.isEmpty())
        return true;
    QMessageBox::warning(parent, "Invalid Variable", message);
    return false;
}

bool read_number_field(QWidget* parent, const QString& text, const QString& field, double& value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Text that converts but is not finite is refused here as well as text that does not convert,
    // so `value` only ever receives a finite number.
    if (!ok || !std::isfinite(v)) {
        QMessageBox::warning(parent, "Invalid Number",
                             "\"" + text + "\" is not a number. Please enter a number for " +
                                 field + ".");
        return false;
    }
    value = v;
    return true;
}

bool check_sets(QWidget* parent, const MainWindow& main_window, const QStringList& names) {
    const QString message = not_a_set_message(
        names, [&main_window](const std::string& name) { return main_window.get_column(name); });
    if (message.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Critical, "Not a Set", message, QMessageBox::Ok, parent);
    // Plain text, so that variable names quoted in the message are never taken for rich-text
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}
