/*
 * Turns solution terms into bit-mask cubes and finds the remainders a set of cubes covers, by
 * splitting on one condition at a time from the highest down and stopping wherever one cube spans
 * a whole subtree. covered_remainders drives the Walk and then takes off the observed
 * configurations it counted; coded_configurations builds that observed set from the coded rows.
 * configuration_row and configuration_text turn a mask back into a row string or a product of
 * names, with condition j at bit j throughout.
 */
#include "engine/remainders.h"

#include "engine/term.h"

namespace {

// Walks the configurations from the highest condition down, so that they
// come out in ascending order; a cube left with no literal among the
// undecided conditions covers every configuration below, which are counted
// at once and listed only while the list is short.
struct Walk {
    // Consulted only when listing: the count includes observed configurations, which
    // covered_remainders subtracts afterwards.
    const Configurations& observed;
    std::size_t limit;
    CoveredRemainders result;

    void run(int bit, Configuration prefix, const std::vector<Cube>& live) {
        // No cube reaches this branch, so nothing beneath it is covered.
        if (live.empty())
            return;
        // Mask of the undecided bits 0..bit; at bit -1 it is 0, so every live cube passes and the
        // single configuration `prefix` is counted.
        const Configuration below = bit >= 0 ? ((Configuration{2} << bit) - 1) : 0;
        for (const Cube& c : live) {
            if ((c.care & below) != 0)
                continue;
            // A subtree with bit 1 undecided holds 4 configurations, prefix|0 to prefix|3;
            // returning after the first spanning cube keeps the union from being counted again by
            // later cubes.
            const std::uint64_t n = std::uint64_t{1} << (bit + 1);
            result.count += n;
            for (std::uint64_t x = 0; x < n && result.listed.size() < limit; ++x) {
                const Configuration config = prefix | static_cast<Configuration>(x);
                if (!observed.count(config))
                    result.listed.push_back(config);
            }
            return;
        }
        const Configuration b = Configuration{1} << bit;
        std::vector<Cube> absent, present;
        // A cube without a literal on bit b follows both branches; one with a literal follows only
        // the branch it agrees with.
        for (const Cube& c : live) {
            if (!(c.care & b) || !(c.value & b))
                absent.push_back(c);
            if (!(c.care & b) || (c.value & b))
                present.push_back(c);
        }
        // Absent before present, with higher bits decided first, yields ascending order.
        run(bit - 1, prefix, absent);
        run(bit - 1, prefix | b, present);
    }
};

} // namespace

Cube cube_of(const Term& term) {
    Cube cube;
    // Conditions past bit 31 are dropped, and a value other than 0 or 1 leaves the condition out
    // of the cube.
    for (std::size_t j = 0; j < term.values.size() && j < 32; ++j) {
        if (term.values[j] != 0 && term.values[j] != 1)
            continue;
        cube.care |= Configuration{1} << j;
        if (term.values[j] == 1)
            cube.value |= Configuration{1} << j;
    }
    return cube;
}

std::vector<Cube> cubes_of(const std::vector<Term>& terms) {
    std::vector<Cube> cubes;
    for (const Term& t : terms)
        cubes.push_back(cube_of(t));
    return cubes;
}

std::vector<Cube> common_cubes(const std::vector<Cube>& a, const std::vector<Cube>& b) {
    std::vector<Cube> common;
    for (const Cube& x : a)
        for (const Cube& y : b) {
            const Configuration both = x.care & y.care;
            // Cubes that disagree on a shared condition have no configuration in common; otherwise
            // joining their literals gives the intersection, e.g. A with ~B gives A*~B.
            if ((x.value & both) != (y.value & both))
                continue;
            common.push_back({x.care | y.care, x.value | y.value});
        }
    return common;
}

CoveredRemainders covered_remainders(const std::vector<Cube>& cubes, int k,
                                     const Configurations& observed, std::size_t limit) {
    Walk walk{observed, limit, {}};
    // With k = 2 and the single cube A present (care 1, value 1), the walk reaches configurations
    // 1 and 3 for a count of 2.
    walk.run(k - 1, 0, cubes);
    // The walk counted observed configurations too.
    for (Configuration o : observed) {
        // The break subtracts each observed configuration once, however many cubes overlap on it.
        for (const Cube& c : cubes) {
            if (c.covers(o)) {
                --walk.result.count;
                break;
            }
        }
    }
    return walk.result;
}

Configurations coded_configurations(const std::vector<std::string>& rows, int k) {
    Configurations held;
    for (const std::string& row : rows) {
        // A row of another length holds nothing.
        if (static_cast<int>(row.size()) != k + 1)
            continue;
        const char outcome = row[static_cast<std::size_t>(k)];
        if (outcome != '0' && outcome != '1' && outcome != '-' && outcome != 'C')
            continue;
        Configuration c = 0;
        bool crisp = true;
        // A '-' or '2' in any condition ends the scan and leaves the row out; repeated rows are
        // kept once by the set.
        for (int j = 0; j < k && crisp; ++j) {
            if (row[static_cast<std::size_t>(j)] == '1')
                c |= Configuration{1} << j;
            else if (row[static_cast<std::size_t>(j)] != '0')
                crisp = false;
        }
        if (crisp)
            held.insert(c);
    }
    return held;
}

std::string configuration_row(Configuration c, int k, char outcome) {
    std::string row;
    // Character j is bit j: c = 5, k = 3 and outcome '1' give "1011".
    for (int j = 0; j < k; ++j)
        row += (c >> j) & 1 ? '1' : '0';
    row += outcome;
    return row;
}

std::string configuration_text(Configuration c, const std::vector<std::string>& names) {
    std::string text;
    // The names list sets the width: c = 1 over A, B gives "A*~B".
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (j > 0)
            text += '*';
        if (!((c >> j) & 1))
            text += '~';
        text += names[j];
    }
    return text;
}
