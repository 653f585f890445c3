#include "truthtable/dialogchoices.h"

#include "app/mainwindow.h"
#include "app/placement.h"
#include "app/script.h"
#include "dialogs/intermediatedialog.h"
#include "dialogs/primeimplicantdialog.h"
#include "engine/chartcover.h"
#include "engine/crpitbl.h"
#include "engine/fixedstr.h"
#include "engine/minfun.h"
#include "engine/solution.h"
#include "engine/ttable.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>

namespace {

// The cases the minimisation's solutions are measured on: the main window's
// truth table, which the window asking the questions belongs to.
TruthTable* analysed_cases(QWidget* parent) {
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (auto* main_window = qobject_cast<MainWindow*>(w))
            return &main_window->get_truth_table();
    return nullptr;
}

// Each tied prime's raw coverage and consistency, measured as the solution
// report measures its terms.
void show_prime_fit(PrimeImplicantDialog& dialog, const PrimeChart& chart, TruthTable& cases) {
    const std::vector<std::string>& names = chart.mf->tt->condition_names;
    Solution primes;
    for (const std::string& prime : chart.primes()) {
        std::vector<std::string> literals;
        for (std::size_t i = 0; i < prime.size() && i < names.size(); ++i)
            if (prime[i] == '1')
                literals.push_back(names[i]);
            else if (prime[i] == '0')
                literals.push_back("~" + names[i]);
        primes.add_term(literals, cases);
    }
    std::vector<float> raw_coverage, consistency;
    for (const Solution::Fit& fit : primes.fit_all(cases, false)) {
        raw_coverage.push_back(fit.raw_coverage);
        consistency.push_back(fit.consistency);
    }
    dialog.set_prime_fit(raw_coverage, consistency);
}

} // namespace

bool DialogChoices::complete_solution(const PrimeChart& chart,
                                      std::vector<std::vector<int>>& covers) {
    QStringList columns, primes;
    for (const std::string& c : chart.columns())
        columns << QString::fromStdString(c);
    for (const std::string& p : chart.primes())
        primes << QString::fromStdString(p);
    // The dialog adds the checked primes to the solution it is given; it is
    // given a scratch one, whose primes name the cover.
    MinFun picked(chart.mf->tt);
    // No coverage lists: the dialog reads coverage off the literals, as the
    // chart does, and keeps nothing per cell.
    PrimeImplicantDialog dialog(columns, primes, QStringList(), &picked, nullptr);
    if (!chart.solution.empty())
        dialog.set_solution(QString::fromStdString(chart.solution));
    if (TruthTable* cases = analysed_cases(parent))
        show_prime_fit(dialog, chart, *cases);
    place_over(&dialog, parent ? parent->window() : nullptr);
    const int result = dialog.exec();
    if (result == PrimeImplicantDialog::AllMinimal) {
        // The same search, caps and texts as the command line's "--chart
        // minimal": each minimal cover becomes a numbered solution.
        std::string refusal;
        if (every_minimal_cover(chart, CoverLimits(), covers, refusal)) {
            script_lines << "chart primes minimal";
            return true;
        }
        cancelled = true;
        QMessageBox box(QMessageBox::Warning, "All Minimal Solutions",
                        "Refused: " + QString::fromStdString(refusal) + ".", QMessageBox::Ok,
                        parent);
        box.exec();
        return false;
    }
    if (result != QDialog::Accepted) {
        cancelled = true;
        return false;
    }
    std::vector<int> cover;
    Strings_String text;
    for (const MinFunTerm* term = picked.sol_head; term; term = term->next) {
        MinFunTermStr01(chart.mf->tt, term, '-', text, STRINGS_CAP);
        const std::string prime(text, X2C_LENGTH(text, STRINGS_CAP));
        const auto found = std::find(chart.primes().begin(), chart.primes().end(), prime);
        if (found != chart.primes().end())
            cover.push_back(static_cast<int>(found - chart.primes().begin()));
    }
    QString line = "chart primes";
    for (int prime : cover)
        line += ' ' + QString::number(prime + 1);
    script_lines << line;
    covers.push_back(cover);
    return true;
}

bool DialogChoices::expectations(const std::vector<std::string>& conditions,
                                 const std::string& outcome, std::vector<int>& values) {
    IntermediateDialog dialog(conditions, outcome, parent);
    if (dialog.exec() != QDialog::Accepted) {
        cancelled = true;
        return false;
    }
    values = dialog.expectations;
    QStringList words{"expect"};
    for (std::size_t i = 0; i < conditions.size() && i < values.size(); ++i)
        words << script_word(QString::fromStdString(conditions[i]))
              << (values[i] == 1 ? "present" : values[i] == 0 ? "absent" : "either");
    script_lines << words.join(' ');
    return true;
}

void DialogChoices::working(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
