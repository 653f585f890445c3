/*
 * Drives the crisp-set minimisations of a coded table and writes their sections. Each step builds
 * an engine TTable and MinFun from the coded rows, with excluded remainders recoded 0 when asked.
 * qm runs the prime search and chart reduction with the writer capturing, and keeps one report
 * text per chosen cover in reports. elim_step_two then parses each report back into the shared
 * solutions() and writes the user-facing section. minimize_standard chains complex, parsimonious
 * and intermediate runs in that order, because each intermediate derivation reads the complex and
 * parsimonious solutions set just before it. The state shared across these calls (reports,
 * ambiguity, assumptions, section numbering) is reset or restored around each step.
 */
#include "engine/qca.h"

#include "engine/chartcover.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/solution.h"
#include "engine/ttable.h"
#include "engine/unionprimes.h"
#include "truthtable/contradictions.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <memory>

Solutions& solutions() {
    // A function-local static: built on first call and shared by every QCA, so each new
    // minimisation overwrites what earlier ones left there.
    static Solutions all;
    return all;
}

namespace {

// Keeps the work bracket balanced whichever way a step ends.
struct Working {
    explicit Working(AnalysisChoices& choices) : choices(choices) { choices.working(true); }
    ~Working() { done(); }
    // done() may run early and again from the destructor; the flag makes working(false) happen
    // only once.
    void done() {
        if (on)
            choices.working(false);
        on = false;
    }
    AnalysisChoices& choices;
    bool on = true;
};

// Frees the terms after `tail` and makes it the end of the solution list again.
void truncate_solution(MinFun* mf, MinFunTerm* tail, std::uint64_t count) {
    // With a null tail every term is freed and the list emptied. Otherwise only the terms after
    // tail go, and count restores sol_count to what it was at tail.
    MinFunTerm* term = tail ? tail->next : mf->sol_head;
    while (term) {
        MinFunTerm* next = term->next;
        delete term;
        term = next;
    }
    if (tail) {
        tail->next = nullptr;
        mf->sol_tail = mf->sol_current = tail;
    } else {
        mf->sol_head = mf->sol_tail = mf->sol_current = nullptr;
    }
    mf->sol_count = count;
}

} // namespace

QCA::QCA(AnalysisChoices& choices, const Writer& writer, CodedTable coded, TruthTable& truth_table,
         StringData* case_names, double consistency_cutoff, double frequency_cutoff)
    : consistency_cutoff(consistency_cutoff), truth_table(truth_table),
      frequency_cutoff(frequency_cutoff), choices(choices), case_names(case_names),
      coded(std::move(coded)), writer(writer) {
    // Capture starts off; qm switches it on only while a minimisation writes its report.
    this->writer.set_capture(false);
}

TTable* QCA::start_min(const std::vector<std::string>* rows) {
    auto* tt = new TTable(false);
    tt->file_name = coded.file_name;
    tt->outcome_name = coded.outcome_name;
    tt->set_ivars(coded.condition_names);
    // A minimum frequency of 1 for outcome codes 0, 1 and 2.
    for (int outcome_code = 0; outcome_code <= 2; ++outcome_code)
        TTable_ttSetMinFreq(tt, outcome_code, 1);
    // Given rows replace the coded rows. Only the read_cr path also calls TTable_ttSetToHeadP.
    if (rows) {
        TTable_ttInitMissing(tt);
        for (const std::string& row : *rows)
            TTable_ttAddRowStr(tt, row);
    } else {
        read_cr(tt);
    }
    TTable_ttSummarize(tt);
    return tt;
}

void QCA::read_cr(TTable* tt) {
    TTable_ttInitMissing(tt);
    for (const std::string& row : coded.rows)
        TTable_ttAddRowStr(tt, row);
    TTable_ttSetToHeadP(tt);
}

bool QCA::qm(MinFun* mf, const std::string& solution, const Search& search) {
    // Reports and ambiguity hold only this run's results, so callers that need them later copy
    // them before the next qm.
    reports.clear();
    // A minimisation that ends before its chart has no ambiguity of its own:
    // the last chart's count must not pass to its section.
    ambiguity.clear();
    writer.set_capture(true);
    MinFun_mfSetTT(mf, true);
    std::unique_ptr<PrimeChart> chart;
    {
        Working busy(choices);
        unsigned char error = 0;
        mf->prime_cap = prime_cap;
        if (search)
            search(mf, &error, writer);
        else
            crQM_mfQM(mf, &error, writer);
        // On any error the captured text up to the error becomes the only report, and qm returns
        // true, so callers go on to write it as a section.
        if (error == CRQM_TOO_MANY_PRIMES)
            too_many_primes = true;
        if (error) {
            reports.push_back(writer.buffer);
            writer.set_capture(false);
            return true;
        }
        chart = crPITbl_reduceChart(mf);
    }
    // Example of the texts: a count of 3 gives "model ambiguity: 3 minimal solutions"; when the
    // count is refused over limits.covers it reads "more than" that limit; when it stops at the
    // optimum it reads "at least". Any other refusal gives its reason.
    if (chart && extended) {
        // Counted by the same search as "All Minimal Solutions", whichever
        // cover the user picks, within a few seconds: a chart whose covers
        // take longer to count says how many were counted.
        CoverLimits limits;
        limits.seconds = ambiguity_seconds;
        const MinimalCovers all = count_minimal_covers(*chart, limits);
        if (!all.refused)
            ambiguity = all.counted == 1
                            ? QString("model ambiguity: 1 minimal solution")
                            : QString("model ambiguity: %1 minimal solutions").arg(all.counted);
        else if (all.over_cap)
            ambiguity = QString("model ambiguity: more than %1 minimal solutions").arg(limits.covers);
        else if (all.optimum)
            ambiguity = all.counted == 1
                            ? QString("model ambiguity: at least 1 minimal solution")
                            : QString("model ambiguity: at least %1 minimal solutions").arg(all.counted);
        else
            ambiguity = "model ambiguity: not counted (" + QString::fromStdString(all.reason) + ")";
    }
    // Without a chart, one empty cover makes the loop write the reduction's primes once.
    std::vector<std::vector<int>> covers(1);
    if (chart) {
        chart->solution = solution;
        covers.clear();
        // False, meaning nothing to report, only when the choices refuse or return no cover; the
        // solution list is left as the reduction made it.
        if (!choices.complete_solution(*chart, covers) || covers.empty()) {
            writer.set_capture(false);
            return false;
        }
    }
    // Every cover completes the primes the reduction chose; the list is put
    // back to those between covers.
    MinFunTerm* chosen_tail = mf->sol_tail;
    const std::uint64_t chosen_count = mf->sol_count;
    for (std::size_t k = 0; k < covers.size(); ++k) {
        // From the second cover on, the list is cut back to the reduction's primes, so covers do
        // not accumulate.
        if (k > 0)
            truncate_solution(mf, chosen_tail, chosen_count);
        for (int prime : covers[k])
            MinFun_mfAddPrime(mf, chart->primes()[static_cast<std::size_t>(prime)]);
        // The buffer is cleared so that each report holds just one complete solution report.
        writer.buffer.clear();
        mf->write_crisp_solution(writer);
        reports.push_back(writer.buffer);
    }
    writer.set_capture(false);
    return true;
}

void QCA::elim_step_two(const std::string& name, bool write_cases, bool plain) {
    // The buffer is split into a copy, so writing below with capture off does not disturb the
    // lines being read.
    const QStringList lines = writer.buffer.split(QLatin1Char('\n'));
    int heading = -1;
    bool copying = true;
    for (int i = 0; i < lines.size(); ++i) {
        // Lines are copied until the summary heading, then skipped until the solution heading, so
        // the section keeps banner, model and algorithm line but not the truth table summary.
        if (lines[i].contains("TRUTH TABLE SUMMARY"))
            copying = false;
        if (lines[i].contains("TRUTH TABLE SOLUTION")) {
            heading = i;
            break;
        }
        if (copying)
            writer.write(lines[i]).nl();
    }

    const QString upper = QString::fromStdString(name).toUpper();
    // Example: name "complex" as the second of three sections gives "--- COMPLEX SOLUTION 2 OF 3
    // ---"; section_number 0 omits the numbering.
    writer.write("--- ").write(upper).write(" SOLUTION");
    if (section_number > 0)
        writer.write(QString(" %1 OF %2").arg(section_number).arg(section_count));
    writer.write(" ---").nl();
    if (!section_note.isEmpty())
        writer.write(section_note).nl();
    const bool more = extended && !plain;
    if (more && !ambiguity.isEmpty())
        writer.write(ambiguity).nl();
    if (frequency_cutoff != 0)
        writer.write("frequency cutoff: ").write(frequency_cutoff).nl();
    if (consistency_cutoff != 0)
        writer.write("consistency cutoff: ").write(consistency_cutoff).nl();
    if (more)
        for (const QString& line : threshold_lines)
            writer.write(line).nl();
    if (upper == "PARSIMONIOUS")
        for (const QString& line : exclusion_notes)
            writer.write(line).nl();

    // Any name other than complex or parsimonious, including "truth table", fills the intermediate
    // solution, writes the assumptions unless plain, and clears them.
    Solution* solution = &solutions().intermediate;
    if (upper == "COMPLEX") {
        solution = &solutions().complex;
    } else if (upper == "PARSIMONIOUS") {
        solution = &solutions().parsimonious;
    } else {
        if (!plain) {
            writer.write("Assumptions:").nl();
            for (const QString& a : assumptions)
                writer.write(a).nl();
        }
        assumptions.clear();
    }
    // Cleared before the heading check, so a report without a solution heading leaves this
    // solution empty.
    solution->terms.clear();
    if (heading < 0)
        return;

    // The heading is followed by an empty line, then one term per line.
    for (int i = heading + 2; i < lines.size() && !lines[i].isEmpty(); ++i)
        solution->add_term(lines[i].toStdString(), truth_table);
    solution->write(truth_table, plain ? "ru" : more ? "rucp" : "ruc", true, plain, writer);
    if (write_cases)
        solution->write_cases(truth_table, case_names, plain, writer);
    // Remainder lists and excluded remainders are written only in extended, non-plain output.
    if (!more)
        return;
    if (upper == "PARSIMONIOUS") {
        write_remainders("simplifying assumptions", *solution);
        if (!excluded.empty()) {
            writer.write("excluded remainders: ").write(static_cast<unsigned long>(excluded.size())).nl();
            std::vector<Configuration> sorted = excluded;
            // Sorted copy, so excluded remainders are listed in a stable order.
            std::sort(sorted.begin(), sorted.end());
            for (Configuration c : sorted)
                writer.write(configuration_text(c, coded.condition_names)).nl();
            writer.nl();
        }
    } else if (upper == "INTERMEDIATE") {
        write_remainders("easy counterfactuals", *solution);
    }
}

namespace {

// Past this many remainders only their number is written.
constexpr std::size_t listed_remainders = 1000;

} // namespace

void QCA::write_remainders(const std::string& label, const Solution& solution) {
    const int k = static_cast<int>(coded.condition_names.size());
    // Counts every remainder the solution's cubes cover outside the held configurations, listing
    // at most listed_remainders of them.
    const CoveredRemainders found = covered_remainders(
        cubes_of(solution.terms), k, held_configurations(), listed_remainders);
    writer.write(label).write(": ").write(static_cast<unsigned long>(found.count)).nl();
    // Example: 1200 covered remainders write just the count line; 1000 or fewer are each listed on
    // their own line.
    if (found.count <= listed_remainders)
        for (Configuration c : found.listed)
            writer.write(configuration_text(c, coded.condition_names)).nl();
    writer.nl();
}

void QCA::write_contradictions(const std::vector<Solution>& parsimonious) {
    // The standard solutions and the table without exclusions: excluding the
    // contradictions must not make them disappear from the list.
    const int k = static_cast<int>(coded.condition_names.size());
    std::vector<Cube> both;
    Configurations both_held;
    // remember runs before extended is tested, so the memory is updated even when nothing is
    // written. Once exclusions exist, the parsimonious solutions are recomputed from the table
    // without them, as the comment above requires.
    if (!memory ||
        !memory->remember(
            truth_table, excluded.empty() ? parsimonious : standard_parsimonious(coded, truth_table),
            coded_configurations(coded.rows, k), both, both_held) ||
        !extended)
        return;
    const CoveredRemainders found =
        covered_remainders(both, static_cast<int>(coded.condition_names.size()), both_held,
                           listed_remainders);
    writer.write("contradictory simplifying assumptions: ")
        .write(static_cast<unsigned long>(found.count))
        .nl();
    if (found.count <= listed_remainders)
        for (Configuration c : found.listed)
            writer.write(configuration_text(c, coded.condition_names)).nl();
    writer.nl();
}

std::vector<std::string> QCA::rows_with_exclusions() const {
    std::vector<std::string> rows = coded.rows;
    if (excluded.empty())
        return rows;
    const int k = static_cast<int>(coded.condition_names.size());
    Configurations pending(excluded.begin(), excluded.end());
    for (std::string& row : rows) {
        const Configurations one = coded_configurations({row}, k);
        // Erasing from pending means that when several rows share an excluded configuration, only
        // the first of them is recoded 0. That row's last character, its outcome, becomes 0.
        if (!one.empty() && pending.erase(*one.begin()))
            row.back() = '0';
    }
    // Excluded configurations that no coded row holds are appended as new rows coded 0, in sorted
    // order.
    std::vector<Configuration> added(pending.begin(), pending.end());
    std::sort(added.begin(), added.end());
    for (Configuration c : added)
        rows.push_back(configuration_row(c, k, '0'));
    return rows;
}

Configurations QCA::held_configurations() const {
    return coded_configurations(rows_with_exclusions(),
                                static_cast<int>(coded.condition_names.size()));
}

TTable* QCA::start_min_excluding() {
    std::vector<std::string> rows = rows_with_exclusions();
    // The rows are swapped in only while start_min reads them, so coded.rows is unchanged
    // afterwards.
    std::swap(coded.rows, rows);
    TTable* table = start_min();
    std::swap(coded.rows, rows);
    return table;
}

bool QCA::ask_expectations() {
    expected.clear();
    // When the choices return false, expected stays as they left it and no assumption is added.
    if (!choices.expectations(truth_table.condition_names, truth_table.outcome_name, expected))
        return false;
    for (size_t i = 0; i < expected.size() && i < truth_table.condition_names.size(); ++i) {
        const std::string& name = truth_table.condition_names[i];
        // Expectation 0 is listed as absent and 1 as present; any other value adds no assumption.
        // Lines are appended to assumptions without clearing them.
        if (expected[i] == 0)
            assumptions << QString::fromStdString("~" + name + " (absent)");
        else if (expected[i] == 1)
            assumptions << QString::fromStdString(name + " (present)");
    }
    return true;
}

const std::vector<Term>& QCA::derive_intermediate() {
    Term expectations(std::vector<int>(truth_table.condition_names.size(), -1));
    bool any = false;
    for (size_t i = 0; i < expected.size() && i < truth_table.condition_names.size(); ++i) {
        // Values are placed by the position index_of_conditions_name returns; a name it cannot
        // find (j < 0) is skipped.
        const int j = truth_table.index_of_conditions_name(truth_table.condition_names[i]);
        if (expected[i] != -1 && j >= 0) {
            expectations.values[j] = expected[i];
            any = true;
        }
    }

    Solutions& all = solutions();
    all.intermediate.terms.clear();
    if (any) {
        // Each complex term yields one intermediate term for every parsimonious term it is a
        // subset of; a complex term under none is kept as it is.
        for (size_t c = 0; c < all.complex.terms.size(); ++c) {
            bool derived = false;
            for (size_t p = 0; p < all.parsimonious.terms.size(); ++p) {
                if (!all.complex.terms[c].is_subset(all.parsimonious.terms[p]))
                    continue;
                Term combined = expectations;
                all.parsimonious.make_consistent(static_cast<int>(p), combined);
                Term result;
                all.complex.make_intermediate(static_cast<int>(c), combined, result);
                all.intermediate.terms.push_back(result);
                derived = true;
            }
            if (!derived)
                all.intermediate.terms.push_back(all.complex.terms[c]);
        }
    }
    // Without any expectation, or when no term results, the complex terms are returned instead.
    return (all.intermediate.terms.empty() ? all.complex : all.intermediate).terms;
}

std::vector<Solution> QCA::write_sections(const std::string& name, bool write_cases, bool plain) {
    std::vector<Solution> written;
    const QStringList kept = assumptions;
    for (std::size_t k = 0; k < reports.size(); ++k) {
        writer.buffer = reports[k];
        section_number = reports.size() > 1 ? static_cast<int>(k) + 1 : 0;
        section_count = static_cast<int>(reports.size());
        // Assumptions are restored for every section, because elim_step_two clears them.
        assumptions = kept;
        elim_step_two(name, write_cases, plain);
        const QString upper = QString::fromStdString(name).toUpper();
        // The global solution is copied after each section, as the next section overwrites it.
        written.push_back(upper == "COMPLEX"        ? solutions().complex
                          : upper == "PARSIMONIOUS" ? solutions().parsimonious
                                                    : solutions().intermediate);
    }
    writer.buffer.clear();
    section_number = section_count = 0;
    return written;
}

namespace {

// Frees what one minimisation step created, whichever way it ends.
struct Engine {
    // Members are destroyed in reverse order, so the MinFun and its terms go before the table it
    // points to.
    std::unique_ptr<TTable> table;
    std::unique_ptr<MinFun> function;
};

} // namespace

void QCA::minimize_standard(bool write_cases) {
    crQM_KnownPrimes known;
    // The probe uses the same table and matrix "1-L" as the parsimonious run below, which takes
    // the primes found here through known_primes. A search over the cap stops the whole analysis
    // before anything is written.
    if (check_prime_cap_first) {
        Engine probe;
        probe.table.reset(excluded.empty() ? start_min() : start_min_excluding());
        probe.function.reset(new MinFun(probe.table.get()));
        MinFun_mfSetMat1(probe.function.get(), "1-L");
        probe.function->prime_cap = prime_cap;
        if (crQM_mfSearchPrimes(probe.function.get(), known)) {
            too_many_primes = true;
            return;
        }
    }

    Engine engine;
    engine.table.reset(start_min());
    engine.function.reset(new MinFun(engine.table.get()));

    // The complex solution minimises outcome 1 only; the parsimonious run adds don't cares and
    // remainders through "1-L".
    MinFun_mfSetMat1(engine.function.get(), "1");
    if (!qm(engine.function.get(), "complex"))
        return;
    const std::vector<Solution> complex = write_sections("complex", write_cases, false);

    // Excluded remainders are coded 0 from here on.
    Engine excluding;
    MinFun* function = engine.function.get();
    if (!excluded.empty()) {
        excluding.table.reset(start_min_excluding());
        excluding.function.reset(new MinFun(excluding.table.get()));
        function = excluding.function.get();
    }
    MinFun_mfSetMat1(function, "1-L");
    // known lives until this function returns, beyond the qm call that reads it.
    function->known_primes = &known;
    if (!qm(function, "parsimonious"))
        return;
    const std::vector<Solution> parsimonious = write_sections("parsimonious", write_cases, false);
    parsimonious_found = parsimonious;
    write_contradictions(parsimonious);

    if (!ask_expectations())
        return;
    // One intermediate solution for each pair of a complex and a
    // parsimonious solution (a single pair unless a chart was answered with
    // several covers). Pairs that give the same configurations give the same
    // solutions, which are written once; sections are numbered through.
    struct Derived {
        std::vector<std::string> key;
        bool capped;
        std::vector<crQM_Cube> cubes;
        QStringList pairs;
        std::vector<QString> reports;
        QString ambiguity;
    };
    std::vector<Derived> derived;
    const unsigned n = static_cast<unsigned>(coded.condition_names.size());
    for (std::size_t c = 0; c < complex.size(); ++c) {
        for (std::size_t p = 0; p < parsimonious.size(); ++p) {
            // Every pair sets the shared complex and parsimonious solutions before
            // derive_intermediate reads them.
            solutions().complex = complex[c];
            solutions().parsimonious = parsimonious[p];
            const std::vector<Term>& terms = derive_intermediate();
            // The configurations the terms cover, minimised: as cubes, or
            // listed one by one.
            std::vector<std::string> rows;
            std::vector<std::string> key;
            std::vector<crQM_Cube> cubes, primes;
            bool capped = false;
            if (list_intermediate_configurations) {
                for (const Term& t : terms)
                    t.expand(rows);
                key = rows;
                std::sort(key.begin(), key.end());
                key.erase(std::unique(key.begin(), key.end()), key.end());
            } else {
                for (const Term& t : terms) {
                    const Cube cube = cube_of(t);
                    // Each term becomes a cube with the conditions it sets to 1 as present and
                    // those it sets to 0 as absent.
                    cubes.push_back({cube.value, cube.care & ~cube.value});
                }
                primes = union_primes(cubes, n, prime_cap, &capped);
                // A function has one set of primes: unions with the same
                // primes are the same configurations. Past the cap the
                // terms stand for them, compared below.
                if (!capped)
                    for (const crQM_Cube& q : primes)
                        key.push_back(std::to_string(q.present) + ":" + std::to_string(q.absent));
            }
            QStringList from;
            if (complex.size() > 1)
                from << QString("complex solution %1").arg(c + 1);
            if (parsimonious.size() > 1)
                from << QString("parsimonious solution %1").arg(p + 1);
            const QString pair = from.join(" and ");
            auto same_union = [&cubes](const std::vector<crQM_Cube>& other) {
                for (const crQM_Cube& q : other)
                    if (!union_holds(cubes, q))
                        return false;
                for (const crQM_Cube& q : cubes)
                    if (!union_holds(other, q))
                        return false;
                return true;
            };
            auto same = std::find_if(derived.begin(), derived.end(), [&](const Derived& d) {
                // Pairs match on equal keys. Past the prime cap there is no key, so they also need
                // the same covered configurations, checked by testing each cube of one side
                // against the union of the other.
                return d.capped == capped && d.key == key && (!capped || same_union(d.cubes));
            });
            if (same != derived.end()) {
                same->pairs << pair;
                continue;
            }
            Engine intermediate;
            Search search;
            if (list_intermediate_configurations) {
                intermediate.table.reset(start_min(&rows));
            } else {
                // The chart needs a column for each set of covering primes
                // only, and the summary counts every configuration.
                const UnionColumns columns = capped ? UnionColumns() : union_columns(primes, n);
                rows = union_rows(columns, n);
                intermediate.table.reset(start_min(&rows));
                std::uint64_t strings = 0;
                for (const crQM_Cube& q : cubes)
                    strings += std::uint64_t{1} << (n - __builtin_popcountll(q.present | q.absent));
                union_summary(intermediate.table.get(), columns.configurations, strings);
                const bool empty = cubes.empty();
                // primes is captured by reference and must stay in scope until qm returns, which
                // it does within this iteration.
                search = [&primes, empty, capped](MinFun* mf, unsigned char* error, Writer& w) {
                    union_qm(mf, primes, empty, capped, error, w);
                };
            }
            intermediate.function.reset(new MinFun(intermediate.table.get()));
            MinFun_mfSetMat1(intermediate.function.get(), "1");
            MinFun_mfSetMat0(intermediate.function.get(), "0L");
            MinFun_mfSetMatdc(intermediate.function.get(), "-");
            if (!qm(intermediate.function.get(), "intermediate", search))
                return;
            // reports and ambiguity are copied now, because the next qm clears them.
            derived.push_back({key, capped, capped ? cubes : std::vector<crQM_Cube>(),
                               QStringList{pair}, reports, ambiguity});
        }
    }
    std::size_t sections = 0;
    for (const Derived& d : derived)
        sections += d.reports.size();
    const QStringList kept = assumptions;
    std::size_t number = 0;
    for (const Derived& d : derived) {
        for (const QString& report : d.reports) {
            writer.buffer = report;
            // Sections are numbered through all derivations. A note naming the pairs is written
            // only when more than one distinct derivation exists.
            section_number = sections > 1 ? static_cast<int>(++number) : 0;
            section_count = static_cast<int>(sections);
            if (derived.size() > 1)
                section_note = "from " + d.pairs.join("; ");
            ambiguity = d.ambiguity;
            assumptions = kept;
            elim_step_two("intermediate", write_cases, false);
        }
    }
    // Clearing the buffer, numbering, note and ambiguity keeps them from leaking into later
    // sections.
    writer.buffer.clear();
    section_number = section_count = 0;
    section_note.clear();
    ambiguity.clear();
}

void QCA::minimize(const std::string& mat1, const std::string& mat0, const std::string& dc,
                   bool write_cases, bool plain) {
    Engine engine;
    engine.table.reset(start_min());
    engine.function.reset(new MinFun(engine.table.get()));
    MinFun_mfSetMat1(engine.function.get(), mat1.c_str());
    MinFun_mfSetMat0(engine.function.get(), mat0.c_str());
    MinFun_mfSetMatdc(engine.function.get(), dc.c_str());
    // Sections are written only when qm answered; a refused or empty choice of covers writes
    // nothing.
    if (qm(engine.function.get(), "truth table"))
        write_sections("truth table", write_cases, plain);
}

std::vector<Solution> QCA::parsimonious_solutions() {
    Engine engine;
    engine.table.reset(start_min_excluding());
    engine.function.reset(new MinFun(engine.table.get()));
    MinFun_mfSetMat1(engine.function.get(), "1-L");
    std::vector<Solution> found;
    const bool saved_extended = extended;
    // extended is off only during qm, so no ambiguity count runs for this internal search.
    extended = false;
    const bool answered = qm(engine.function.get(), "parsimonious");
    extended = saved_extended;
    if (!answered)
        return found;
    for (const QString& report : reports) {
        const QStringList lines = report.split(QLatin1Char('\n'));
        Solution solution;
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].contains("TRUTH TABLE SOLUTION"))
                continue;
            // The terms of each report are parsed as in elim_step_two, but nothing is written;
            // each report gives one Solution, empty if it has no solution heading.
            for (int t = i + 2; t < lines.size() && !lines[t].isEmpty(); ++t)
                solution.add_term(lines[t].toStdString(), truth_table);
            break;
        }
        found.push_back(solution);
    }
    reports.clear();
    return found;
}
