/*
 * Each answer function returns a modal::Answer lambda that copies its arguments. When called with
 * the open dialog, the lambda fills that dialog's widgets, found by object name, and presses OK.
 * add_rule, tick_until_covered and expectations act at once on the dialog they are given.
 * necessary, coincidence, outcome_and_conditions and induction call reset_choice before choosing
 * anything.
 */
#include "studysteps.h"

#include "chart.h"
#include "commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace steps {

namespace {

// The whole expression is set in one step rather than typed key by key.
void type_expression(QWidget* dialog, const QString& text) {
    dialog->findChild<QPlainTextEdit*>("expression")->setPlainText(text);
}

} // namespace

void add_rule(QWidget* dialog, const QString& rule) {
    // The rule must hold " -> "; the part before it picks the old-value fields and the part after
    // it the new-value field.
    const QStringList sides = rule.split(" -> ");
    const QString old = sides[0];
    const QString to = sides[1];
    // Any three-word old side is taken as a range; the middle word is never read.
    const QStringList words = old.split(' ');
    if (old == "missing") {
        modal::set(dialog, "missing_old", true);
    } else if (old == "otherwise") {
        modal::set(dialog, "radioButton", true);
    } else if (words.size() == 3 && words[0] == "lowest") {
        modal::set(dialog, "high", words[2]);
    } else if (words.size() == 3 && words[2] == "highest") {
        modal::set(dialog, "low", words[0]);
    } else if (words.size() == 3) {
        // "1 through 5" sets lh_low to 1 and lh_high to 5.
        modal::set(dialog, "lh_low", words[0]);
        modal::set(dialog, "lh_high", words[2]);
    } else {
        modal::set(dialog, "value_old_value", old);
    }
    if (to == "missing")
        modal::set(dialog, "missing_new", true);
    else
        modal::set(dialog, "value_new_value", to);
    // Add stores the rule in the dialog's list, so the rules end up in the order given.
    modal::click(dialog, "add");
}

modal::Answer compute(const QString& target, const QString& expression) {
    return [=](QWidget* dialog) {
        modal::set(dialog, "target", target);
        type_expression(dialog, expression);
        modal::press_ok(dialog);
    };
}

modal::Answer select_if(const QString& condition) {
    return [=](QWidget* dialog) {
        type_expression(dialog, condition);
        modal::press_ok(dialog);
    };
}

modal::Answer recode_into(const QStringList& rules, const QString& new_name,
                          const QString& from) {
    return [=](QWidget* dialog) {
        for (const QString& r : rules)
            add_rule(dialog, r);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("new_variable"), new_name);
        modal::set(dialog, "from", from);
        modal::press_ok(dialog);
    };
}

modal::Answer necessary(const QString& outcome, const QStringList& conditions) {
    return [=](QWidget* dialog) {
        reset_choice(dialog);
        for (const QString& condition : conditions) {
            // "A+B" puts A in condition1 and B in condition2. A term the box does not list gives
            // index -1, which leaves the box empty.
            const QStringList terms = condition.split('+');
            for (int i = 0; i < terms.size(); ++i) {
                auto* box = dialog->findChild<QComboBox*>(QString("condition%1").arg(i + 1));
                box->setCurrentIndex(box->findText(terms[i]));
            }
            modal::click(dialog, "add");
        }
        modal::set(dialog, "outcome", outcome);
        modal::press_ok(dialog);
    };
}

modal::Answer coincidence(const QStringList& sets) {
    return [=](QWidget* dialog) {
        reset_choice(dialog);
        for (const QString& set : sets)
            pick_variable(dialog, set, "add", "add_negated");
        modal::press_ok(dialog);
    };
}

modal::Answer descriptives(const QStringList& names) {
    return [=](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("variables");
        for (const QString& name : names)
            list->findItems(name, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        modal::press_ok(dialog);
    };
}

modal::Answer outcome_and_conditions(const QString& outcome, const QStringList& conditions) {
    return [=](QWidget* dialog) {
        reset_choice(dialog);
        pick_variable(dialog, outcome, "set", "set_negated");
        for (const QString& c : conditions)
            pick_variable(dialog, c, "add", "add_negated");
        modal::press_ok(dialog);
    };
}

modal::Answer induction(const QString& outcome, const QString& op, const QString& value,
                        const QStringList& conditions, const QStringList& codes,
                        const QString& case_id) {
    return [=](QWidget* dialog) {
        reset_choice(dialog);
        pick_variable(dialog, outcome, "set");
        modal::set(dialog, "outcome_op", op);
        modal::set(dialog, "outcome_value", value);
        auto* table = dialog->findChild<QTableWidget*>("causal_conditions");
        for (int i = 0; i < conditions.size(); ++i) {
            pick_variable(dialog, conditions[i], "add");
            // "present" maps to column 1, "absent" to 2, and any other code, such as "either", to
            // 0, which clicks nothing. codes needs an entry for each condition.
            const int column = codes[i] == "present" ? 1 : codes[i] == "absent" ? 2 : 0;
            if (column > 0)
                qobject_cast<QRadioButton*>(table->cellWidget(table->rowCount() - 1, column))
                    ->click();
        }
        if (!case_id.isEmpty()) {
            modal::set(dialog, "show_solution_cases", true);
            modal::set(dialog, "case_id", case_id);
        }
        modal::press_ok(dialog);
    };
}

void tick_until_covered(QWidget* dialog) {
    auto* ok = dialog->findChild<QPushButton*>("ok");
    // Primes are ticked from the first until OK turns enabled: if primes 0 and 1 cover every
    // column, exactly two are ticked.
    for (int p = 0; p < chart::primes(dialog) && !ok->isEnabled(); ++p)
        chart::click(dialog, p);
    // Fails the test when ticking every prime still leaves OK disabled.
    QVERIFY(ok->isEnabled());
    ok->click();
}

void expectations(QWidget* dialog, const QList<int>& codes) {
    for (int i = 0; i < codes.size(); ++i) {
        // Codes {1, 0, -1} tick present_0, absent_1 and either_2; any code other than 1 or 0
        // counts as either.
        const QString name = (codes[i] == 1   ? "present_"
                              : codes[i] == 0 ? "absent_"
                                              : "either_") +
                             QString::number(i);
        modal::set(dialog, name.toUtf8().constData(), true);
    }
    modal::press_ok(dialog);
}

} // namespace steps
