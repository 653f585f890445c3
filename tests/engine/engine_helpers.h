#pragma once

// Small builders shared by the engine tests.

#include "engine/crpitbl.h"
#include "engine/minfun.h"
#include "engine/ttable.h"

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

// A summarised engine table over conditions named A, B, C, ... and outcome Y,
// set up as the driver sets it up (minimum frequency 1 for every outcome).
inline std::unique_ptr<TTable> make_table(int conditions, const QStringList& rows = {}) {
    auto tt = std::make_unique<TTable>(false);
    std::vector<std::string> names;
    for (int i = 0; i < conditions; ++i)
        names.push_back(std::string(1, char('A' + i)));
    tt->outcome_name = "Y";
    tt->set_ivars(names);
    for (int o = 0; o < 3; ++o)
        TTable_ttSetMinFreq(tt.get(), o, 1);
    TTable_ttInitMissing(tt.get());
    for (const QString& r : rows)
        TTable_ttAddRowStr(tt.get(), r.toStdString());
    TTable_ttSummarize(tt.get());
    return tt;
}

// The solution list as term texts.
inline QStringList solution_texts(MinFun* mf) {
    QStringList list;
    for (MinFunTerm* t = mf->sol_head; t; t = t->next)
        list << QString::fromStdString(t->to_string(mf->tt->condition_names));
    return list;
}

// The solution list as "1"/"0"/"-" strings.
inline QStringList solution_strings(MinFun* mf) {
    QStringList list;
    Strings_String s;
    for (MinFunTerm* t = mf->sol_head; t; t = t->next) {
        MinFunTermStr01(mf->tt, t, '-', s, STRINGS_CAP);
        list << QString::fromLatin1(s);
    }
    return list;
}

// Per prime of an open chart, "1" or "0" per column: whether it covers it.
inline QStringList coverage_list(const PrimeChart& chart) {
    QStringList list;
    for (std::size_t p = 0; p < chart.primes().size(); ++p) {
        QString row;
        for (std::size_t c = 0; c < chart.columns().size(); ++c)
            row += chart.covers(p, c) ? '1' : '0';
        list << row;
    }
    return list;
}

// A chart list as the chart dialog takes it.
inline QStringList chart_list(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& s : items)
        list << QString::fromStdString(s);
    return list;
}
