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
    int count = 0;
    for (const std::string& n : names)
        if (n == wanted && ++count > 1)
            return true;
    return false;
}

bool check_names_unshared(QWidget* parent, const MainWindow& main_window, const QStringList& names) {
    for (const QString& name : names) {
        if (!is_name_shared(main_window, name))
            continue;
        QString plain = name;
        if (plain.startsWith(QLatin1Char('~')))
            plain.remove(0, 1);
        QMessageBox::warning(parent, "Invalid Variable",
                             "More than one column is named \"" + plain +
                                 "\". Rename one of them (double-click its header) before "
                                 "choosing it.");
        return false;
    }
    return true;
}

bool read_number_field(QWidget* parent, const QString& text, const QString& field, double& value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        QMessageBox::warning(parent, "Invalid Number",
                             "\"" + text + "\" is not a number. Please enter a number for " +
                                 field + ".");
        return false;
    }
    value = v;
    return true;
}

QString not_a_set_message(const QStringList& names,
                          const std::function<std::vector<float>(const std::string&)>& column) {
    QStringList lines;
    QStringList seen;
    for (QString name : names) {
        if (name.startsWith(QLatin1Char('~')))
            name.remove(0, 1);
        if (seen.contains(name))
            continue;
        seen << name;
        bool any = false;
        float lowest = 0, highest = 0;
        for (const float v : column(name.toStdString())) {
            if (v == 99.0f)
                continue; // missing
            if (!any || v < lowest)
                lowest = v;
            if (!any || v > highest)
                highest = v;
            any = true;
        }
        if (!any || (lowest >= 0.0f && highest <= 1.0f))
            continue;
        lines << name + " holds values from " + QString::number(double(lowest), 'g', 6) + " to " +
                     QString::number(double(highest), 'g', 6) +
                     "; calibrate it first (Variables > Compute, calibrate)";
    }
    return lines.join('\n');
}

bool check_sets(QWidget* parent, const MainWindow& main_window, const QStringList& names) {
    const QString message = not_a_set_message(
        names, [&main_window](const std::string& name) { return main_window.get_column(name); });
    if (message.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Critical, "Not a Set", message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}
