#include "dialogs/primeimplicantdialog.h"

#include "dialogs/primeimplicantmodel.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "ui_primeimplicantdialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

PrimeImplicantDialog::PrimeImplicantDialog(const QStringList& columns, const QStringList& primes,
                                           const QStringList& coverage, MinFun* mf, QWidget* parent)
    : QDialog(parent), columns(columns), primes(primes), coverage(coverage), mf(mf),
      ui(new Ui::PrimeImplicantDialog) {
    ui->setupUi(this);
    model = new PrimeImplicantModel(
        columns, primes, coverage, [this](const QString& s) { return build_names(s); }, this);
    connect(model, &PrimeImplicantModel::prime_toggled, this,
            &PrimeImplicantDialog::on_checkbox_clicked);
    ui->tableWidget->setSortingEnabled(false);
    ui->tableWidget->setModel(model);
    // Sizes are measured in the font and style the view will paint with.
    ui->tableWidget->ensurePolished();
    size_columns();
    fit_to_chart();
}

PrimeImplicantDialog::~PrimeImplicantDialog() = default;

void PrimeImplicantDialog::set_solution(const QString& name) {
    ui->purpose->setText(QStringLiteral("Choose the prime implicants that complete the %1 "
                                        "solution; OK is enabled once every column is covered.")
                             .arg(name));
}

// The width a prime's cell needs to show its check box and its whole name:
// where the style puts the text, the text, and the margins the style keeps
// beside it before it elides (the item's own size hint can fall a few pixels
// short of that, and "GREENP ..." is no name to choose by).
int prime_cell_width(const QTableView* view, const QString& name) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = QFontMetrics(view->font());
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = name;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.rect = QRect(0, 0, 100000, view->verticalHeader()->defaultSectionSize());
    const QStyle* style = view->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return text.left() + option.fontMetrics.horizontalAdvance(name) + 2 * margin + 2;
}

// Each column as wide as its widest content. The chart cells all hold the
// same blank, and of the prime names only the widest needs measuring by the
// view, so sizing does not walk the rows.
void PrimeImplicantDialog::size_columns() {
    QTableView* view = ui->tableWidget;
    QHeaderView* header = view->horizontalHeader();
    if (model->rowCount() > 0) {
        const QFontMetrics metrics(view->font());
        int widest = 0, widest_width = -1;
        for (int i = 0; i < model->rowCount(); ++i) {
            const int w = metrics.horizontalAdvance(model->prime_names()[i]);
            if (w > widest_width) {
                widest_width = w;
                widest = i;
            }
        }
        header->resizeSection(0, std::max({header->sectionSizeHint(0),
                                           view->sizeHintForIndex(model->index(widest, 0)).width(),
                                           prime_cell_width(view, model->prime_names()[widest])}));
    } else {
        header->resizeSection(0, header->sectionSizeHint(0));
    }
    const int cell = model->rowCount() > 0 && model->columnCount() > 1
                         ? view->sizeHintForIndex(model->index(0, 1)).width()
                         : 0;
    for (int j = 1; j < model->columnCount(); ++j)
        header->resizeSection(j, std::max(header->sectionSizeHint(j), cell));
}

// Opens wide and tall enough to show the whole chart where the screen allows,
// so that the user sees every column without scrolling.
void PrimeImplicantDialog::fit_to_chart() {
    QTableView* table = ui->tableWidget;
    const int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() +
                      table->horizontalHeader()->length();
    const int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() +
                       table->verticalHeader()->length();
    const QSize extra = sizeHint() - table->sizeHint();
    QSize wanted(width + extra.width() + 4, height + extra.height() + 4);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableSize() * 9 / 10);
    resize(wanted.expandedTo(size()));
}

void PrimeImplicantDialog::set_prime_fit(const std::vector<float>& raw_coverage,
                                         const std::vector<float>& consistency) {
    model->set_fit(raw_coverage, consistency);
    fit_to_chart();
}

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

void PrimeImplicantDialog::on_checkbox_clicked(int) {
    update_buttons();
}

void PrimeImplicantDialog::update_buttons() {
    ui->ok->setEnabled(model->all_covered());
}

void PrimeImplicantDialog::on_selectAll_clicked() {
    model->set_all_checked(true);
    update_buttons();
}

void PrimeImplicantDialog::on_reset_clicked() {
    model->set_all_checked(false);
    update_buttons();
}

void PrimeImplicantDialog::on_ok_clicked() {
    for (int i = 0; i < primes.size(); ++i)
        if (model->is_checked(i))
            MinFun_mfAddPrime(mf, primes[i].toStdString());
    accept();
}

void PrimeImplicantDialog::on_cancel_clicked() {
    reject();
}

void PrimeImplicantDialog::on_allMinimal_clicked() {
    done(AllMinimal);
}
