#include "dialogs/primeimplicantdialog.h"

#include "engine/minfun.h"
#include "engine/ttable.h"
#include "ui_primeimplicantdialog.h"

#include <QCheckBox>
#include <QTableWidgetItem>

namespace {

const int count_role = Qt::UserRole;

bool is_red(const QTableWidgetItem* item) {
    const QBrush b = item->background();
    return b.style() == Qt::SolidPattern && b.color() == QColor(Qt::red);
}

} // namespace

PrimeImplicantDialog::PrimeImplicantDialog(const QStringList& columns, const QStringList& primes,
                                           const QStringList& coverage, MinFun* mf,
                                           QWidget* parent)
    : QDialog(parent), columns(columns), primes(primes), coverage(coverage), mf(mf),
      ui(new Ui::PrimeImplicantDialog) {
    ui->setupUi(this);
    QTableWidget* table = ui->tableWidget;
    table->setSortingEnabled(false);
    table->setRowCount(primes.size());
    table->setColumnCount(columns.size() + 1);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    for (int j = 0; j < columns.size(); ++j)
        table->setHorizontalHeaderItem(j + 1, new QTableWidgetItem(build_names(columns[j])));
    for (int i = 0; i < primes.size(); ++i) {
        auto* box = new QCheckBox(build_names(primes[i]));
        box->setProperty("row", i);
        connect(box, &QCheckBox::clicked, this, &PrimeImplicantDialog::on_checkbox_clicked);
        table->setCellWidget(i, 0, box);
        for (int j = 0; j < columns.size(); ++j) {
            auto* item = new QTableWidgetItem(QStringLiteral(" "));
            item->setData(count_role, 0);
            if (prime_covers(i, j))
                item->setBackground(QBrush(Qt::red));
            table->setItem(i, j + 1, item);
        }
    }
    table->resizeColumnsToContents();
}

PrimeImplicantDialog::~PrimeImplicantDialog() = default;

QString PrimeImplicantDialog::build_names(const QString& configuration) const {
    const std::vector<std::string>& names = mf->tt->condition_names;
    QStringList parts;
    for (int i = 0; i < configuration.size() && i < static_cast<int>(names.size()); ++i) {
        const QString name = QString::fromStdString(names[i]);
        if (configuration[i] == QLatin1Char('1'))
            parts << name;
        else if (configuration[i] == QLatin1Char('0'))
            parts << QLatin1Char('~') + name;
    }
    return parts.join(QLatin1Char(' '));
}

bool PrimeImplicantDialog::prime_covers(int prime, int column) const {
    const QString& c = coverage[prime];
    return column < c.size() && c[column] == QLatin1Char('1');
}

void PrimeImplicantDialog::paint(int prime, int column, int count) {
    QTableWidgetItem* item = ui->tableWidget->item(prime, column + 1);
    item->setData(count_role, count);
    item->setBackground(QBrush(count != 0 ? Qt::gray : Qt::red));
}

void PrimeImplicantDialog::on_checkbox_clicked() {
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    const int r = box->property("row").toInt();
    const int step = box->isChecked() ? 1 : -1;
    for (int j = 0; j < columns.size(); ++j) {
        if (!prime_covers(r, j))
            continue;
        for (int i = 0; i < primes.size(); ++i) {
            if (!prime_covers(i, j))
                continue;
            const int count = ui->tableWidget->item(i, j + 1)->data(count_role).toInt() + step;
            paint(i, j, count);
        }
    }
    update_buttons();
}

void PrimeImplicantDialog::update_buttons() {
    bool all_covered = true;
    for (int i = 0; i < primes.size() && all_covered; ++i)
        for (int j = 0; j < columns.size() && all_covered; ++j)
            if (is_red(ui->tableWidget->item(i, j + 1)))
                all_covered = false;
    ui->ok->setEnabled(all_covered);
}

void PrimeImplicantDialog::on_selectAll_clicked() {
    for (int i = 0; i < primes.size(); ++i)
        static_cast<QCheckBox*>(ui->tableWidget->cellWidget(i, 0))->setChecked(true);
    for (int j = 0; j < columns.size(); ++j) {
        int covering = 0;
        for (int i = 0; i < primes.size(); ++i)
            covering += prime_covers(i, j);
        for (int i = 0; i < primes.size(); ++i)
            if (prime_covers(i, j))
                paint(i, j, covering);
    }
    update_buttons();
}

void PrimeImplicantDialog::on_reset_clicked() {
    for (int i = 0; i < primes.size(); ++i)
        static_cast<QCheckBox*>(ui->tableWidget->cellWidget(i, 0))->setChecked(false);
    for (int i = 0; i < primes.size(); ++i)
        for (int j = 0; j < columns.size(); ++j)
            if (prime_covers(i, j))
                paint(i, j, 0);
    update_buttons();
}

void PrimeImplicantDialog::on_ok_clicked() {
    for (int i = 0; i < primes.size(); ++i)
        if (static_cast<QCheckBox*>(ui->tableWidget->cellWidget(i, 0))->isChecked())
            MinFun_mfAddPrime(mf, primes[i].toStdString());
    accept();
}

void PrimeImplicantDialog::on_cancel_clicked() { reject(); }
