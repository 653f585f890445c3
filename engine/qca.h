#pragma once

#include "engine/minfun.h"
#include "engine/remainders.h"
#include "engine/solution.h"
#include "output/writer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class MinFun;
class ParsimoniousMemory;
class Solution;
class StringData;
class TTable;
class TruthTable;
struct PrimeChart;

// The coded truth table a minimisation starts from: the condition and outcome
// names and one row string per row, a character per condition ("0", "1", "-"
// or "2") followed by the outcome code. Rows whose characters are not codes
// are rejected by the engine table and so count as absent.
struct CodedTable {
    std::string file_name;
    std::string outcome_name;
    std::vector<std::string> condition_names;
    std::vector<std::string> rows;
};

// The two questions a minimisation may have to ask its user. The desktop
// answers them with the Prime Implicant Chart and Intermediate Solution
// dialogs; a run from the command line answers them from its options.
class AnalysisChoices {
public:
    virtual ~AnalysisChoices() = default;

    // Tied primes are left open in the chart. Each cover put into `covers` is
    // a list of positions in chart.primes that, with the primes the reduction
    // chose, completes one solution; every cover is reported as a solution of
    // its own. False ends the run (the user cancelled).
    virtual bool complete_solution(const PrimeChart& chart,
                                   std::vector<std::vector<int>>& covers) = 0;
    // One expectation per condition, in the given order: 1 present, 0 absent,
    // -1 present or absent. False ends the run.
    virtual bool expectations(const std::vector<std::string>& conditions,
                              const std::string& outcome, std::vector<int>& values) = 0;
    // Brackets the engine's work between the questions, e.g. for a busy cursor.
    virtual void working(bool on) { (void)on; }
};

// Runs the minimisation of a coded truth table and writes the solutions
// through the writer. The engine sees only the coded rows; the fit measures
// are computed on the truth table's cases.
class QCA {
public:
    QCA(AnalysisChoices& choices, const Writer& writer, CodedTable coded, TruthTable& truth_table,
        StringData* case_names, double consistency_cutoff, double frequency_cutoff);

    // Complex, parsimonious and intermediate solutions, in that order.
    void minimize_standard(bool write_cases);
    // One run with the given matrix code strings (on-set, constraints, don't cares).
    void minimize(const std::string& mat1, const std::string& mat0, const std::string& dc,
                  bool write_cases, bool plain);

    // An engine truth table from the given row strings, or from the coded rows.
    TTable* start_min(const std::vector<std::string>* rows = nullptr);
    void read_cr(TTable* tt);
    // Runs the minimisation and captures one report per solution (more than
    // one when the chart's ties were answered with several covers); false
    // when the user cancelled the prime implicant chart.
    // `solution` names the solution being built to whoever answers the chart.
    // `search` puts the primes into mf's solution list (or writes an error
    // report) in place of crQM_mfQM.
    using Search = std::function<void(MinFun*, unsigned char*, Writer&)>;
    bool qm(MinFun* mf, const std::string& solution = std::string(), const Search& search = {});
    // Each minimisation of this run stops once it finds more primes than this.
    std::uint64_t prime_cap = MINFUN_PRIME_CAP;
    // Set once a minimisation of this run stopped at the prime implicant cap:
    // its report says so, and a batch run must not end as a success.
    bool too_many_primes = false;
    // For a run that keeps nothing of a report that stopped at the prime cap
    // (the command line): minimize_standard searches the parsimonious primes
    // before the complex solution, and ends with too_many_primes set and
    // nothing written when the search stops there. The search is kept for
    // the parsimonious minimisation, so a run that goes on does it once.
    bool check_prime_cap_first = false;
    // An extended report adds to each section: the model ambiguity of a tied
    // chart, `threshold_lines` under the cutoff lines, the PRI of every term
    // and of the solution, and the remainders the parsimonious solution
    // (simplifying assumptions) and the intermediate solution (easy
    // counterfactuals) cover. Plain runs never show these.
    bool extended = false;
    // How long the count of a tied chart's minimal solutions may take; past
    // it the line says how many were counted ("at least N").
    double ambiguity_seconds = 2;
    QStringList threshold_lines;
    // Remainders treated as coded 0 for the parsimonious and intermediate
    // solutions, so that they cannot become simplifying assumptions; the
    // complex solution does not use remainders and is unchanged.
    std::vector<Configuration> excluded;
    // The session's memory of parsimonious solutions, for the contradictory
    // simplifying assumptions of a standard run; none: nothing is kept and
    // no such section is written.
    ParsimoniousMemory* memory = nullptr;
    // Lines written under the parsimonious section's cutoffs that say how the
    // excluded remainders were found (a tied chart behind them).
    QStringList exclusion_notes;
    // The intermediate solution minimises the configurations its derived
    // terms cover, found from the terms as cubes. Set, it lists them one by
    // one into an engine table instead, a row per configuration, and
    // minimises that as any coded table: the same report, in time and memory
    // that grow with the configurations (minutes at fifteen conditions). The
    // tests compare the two.
    bool list_intermediate_configurations = false;
    // The parsimonious solutions of the last standard run, one per section.
    std::vector<Solution> parsimonious_found;
    // The parsimonious solutions of the coded table without writing anything
    // (a tie answered by the choices as usual); empty when cancelled.
    std::vector<Solution> parsimonious_solutions();
    // The configurations the minimised table holds: the coded rows, the
    // excluded remainders among them.
    Configurations held_configurations() const;

    // Writes the visible section of the captured report in `writer.buffer`.
    void elim_step_two(const std::string& name, bool write_cases, bool plain);

private:
    bool ask_expectations();
    // The terms whose configurations the intermediate solution minimises.
    const std::vector<Term>& derive_intermediate();
    // Writes a section per captured report and returns the solutions written.
    std::vector<Solution> write_sections(const std::string& name, bool write_cases, bool plain);
    // The coded rows with the excluded remainders coded 0.
    std::vector<std::string> rows_with_exclusions() const;
    // An engine table of the coded rows with the exclusions.
    TTable* start_min_excluding();
    // Remembers the parsimonious solutions for the session and, in an
    // extended report, writes the remainders that they and those of the
    // negated outcome (minimised before on the same cases) both use. With
    // exclusions, the standard solutions (without them) are remembered, so
    // that the contradictions are those of the data and not of the choice.
    void write_contradictions(const std::vector<Solution>& parsimonious);
    // The extended report's lines after a solution's table.
    void write_remainders(const std::string& label, const Solution& solution);

    double consistency_cutoff;
    TruthTable& truth_table;
    double frequency_cutoff;
    QStringList assumptions;
    AnalysisChoices& choices;
    StringData* case_names;
    CodedTable coded;
    Writer writer;
    std::vector<int> expected;
    // Reports of the last qm, one per solution.
    std::vector<QString> reports;
    // Numbering of the next section when a chart had several answers:
    // "--- COMPLEX SOLUTION 2 OF 3 ---"; 0 writes the plain heading.
    int section_number = 0;
    int section_count = 0;
    QString section_note;
    // "model ambiguity: ..." of the last qm when its chart was tied.
    QString ambiguity;
};

// The solutions of the last minimisation, kept for the life of the process:
// every analysis refills them and the intermediate step reads the other two.
struct Solutions;
Solutions& solutions();
