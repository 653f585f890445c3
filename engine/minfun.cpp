/*
 * Builds and reports minimisation problems over an engine truth table. set_matrix turns code
 * strings into the code sets and labels of matrices 1, 0 and don't care. The solution is a singly
 * linked list of MinFunTerm that the MinFun owns and grows at its tail, and the report writers
 * walk that list. Terms hold conditions as present and absent sets indexed by condition position,
 * so the table's condition_names must be set before terms are added or printed.
 */
#include "engine/minfun.h"

#include "engine/crsetlib.h"
#include "engine/ttable.h"
#include "output/writer.h"

std::string MinFunTerm::to_string(const std::vector<std::string>& condition_names) const {
    std::string text;
    bool first = true;
    // Conditions are visited in table order, and one that is neither present nor absent is
    // skipped, so a term with no literals yields an empty string. Example: names A, B, C with A
    // present and C absent give "A*~C".
    for (std::size_t i = 0; i < condition_names.size(); ++i) {
        const bool is_present = crSetLib_crIn(present, i);
        const bool is_absent = crSetLib_crIn(absent, i);
        if (!is_present && !is_absent)
            continue;
        if (!first)
            text += '*';
        if (is_absent)
            text += '~';
        text += condition_names[i];
        first = false;
    }
    return text;
}

// prime_cap starts at MINFUN_PRIME_CAP; QCA::qm overwrites it with its own cap before each search.
MinFun::MinFun(TTable* tt) : tt(tt), prime_cap(MINFUN_PRIME_CAP) {}

MinFun::~MinFun() {
    // The list owns its terms, so destroying the MinFun frees every term still in it.
    MinFun_mfDeleteSol(this);
}

void MinFun_mfSetAlgo(MinFun* mf, const char* name) {
    Strings_Assign(name, STRINGS_CAP, mf->algo, STRINGS_CAP);
}

namespace {

void set_matrix(const std::string& codes, std::uint64_t* mat, char* label, char remainder_letter) {
    // An empty string returns before the reset and leaves matrix and label as they were; a string
    // made only of unknown characters still clears both.
    if (codes.empty())
        return;
    *mat = 0;
    label[0] = '\0';
    for (char c : codes) {
        std::uint64_t code;
        char letter;
        switch (c) {
        case '-':
        case '2':
            code = 2, letter = '-';
            break;
        case '0':
            code = 0, letter = '0';
            break;
        case '1':
            code = 1, letter = '1';
            break;
        case '3':
        case 'C':
        case 'c':
            code = 3, letter = 'C';
            break;
        case '4':
        case 'L':
        case 'l':
            code = 4, letter = remainder_letter;
            break;
        // Unknown characters add neither a code nor a label letter. Example: "1-L" gives codes 1,
        // 2 and 4 with label "1-L" for matrix 1, while "L" given to the don't-care matrix is
        // labelled "R".
        default:
            continue;
        }
        *mat = crSetLib_crIncl(*mat, code);
        Strings_Append(&letter, 1, label, STRINGS_CAP);
    }
}

} // namespace

void MinFun_mfSetMat1(MinFun* mf, const std::string& codes) {
    set_matrix(codes, &mf->mat1, mf->label1, 'L');
}

void MinFun_mfSetMat0(MinFun* mf, const std::string& codes) {
    set_matrix(codes, &mf->mat0, mf->label0, 'L');
}

void MinFun_mfSetMatdc(MinFun* mf, const std::string& codes) {
    set_matrix(codes, &mf->matdc, mf->labeldc, 'R');
}

std::uint64_t MinFun_mfRetMat(MinFun* mf, int which) {
    switch (which) {
    case 0:
        return mf->mat0;
    case 1:
        return mf->mat1;
    case 2:
        return mf->matdc;
    default:
        return 0;
    }
}

void MinFun_mfSetTT(MinFun* mf, bool on) {
    mf->table_flag = on;
}

void MinFun_mfInitSol(MinFun* mf) {
    mf->sol_head = mf->sol_tail = mf->sol_current = nullptr;
    mf->sol_count = 0;
    mf->sol_primes = false;
}

void MinFun_mfDeleteSol(MinFun* mf) {
    MinFunTerm* term = mf->sol_head;
    while (term) {
        MinFunTerm* next = term->next;
        delete term;
        term = next;
    }
    // Resetting after the loop leaves no head, tail or cursor pointing at a freed term.
    MinFun_mfInitSol(mf);
}

void MinFun_mfAddToSol(MinFun* mf, MinFunTerm* term) {
    // A term added by hand may break the prime-implicant property, so the flag is dropped on every
    // append.
    mf->sol_primes = false;
    term->mark = 0;
    term->next = nullptr;
    if (mf->sol_tail)
        mf->sol_tail->next = term;
    else
        mf->sol_head = term;
    mf->sol_tail = mf->sol_current = term;
    ++mf->sol_count;
}

void MinFun_mfAddPrime(MinFun* mf, const std::string& text) {
    auto* term = new MinFunTerm;
    const std::size_t n = mf->tt->condition_names.size();
    // Stops at the shorter of text and condition list: extra characters are ignored, and missing
    // ones leave their conditions out. literals counts each "1" or "0" taken.
    for (std::size_t i = 0; i < n && i < text.size(); ++i) {
        if (text[i] == '1') {
            term->present = crSetLib_crIncl(term->present, i);
            ++term->literals;
        } else if (text[i] == '0') {
            term->absent = crSetLib_crIncl(term->absent, i);
            ++term->literals;
        }
    }
    MinFun_mfAddToSol(mf, term);
}

void MinFun_mfSetMark(MinFunTerm* term, std::uint64_t mark) {
    term->mark = mark;
}

bool MinFun_mfImplyttRow(const MinFunTerm* term, const Row* row) {
    // A term with no literals has empty sets, which lie in any row's sets, so it implies every
    // row.
    return crSetLib_crImply(term->present, row->present) &&
           crSetLib_crImply(term->absent, row->absent);
}

void MinFunTermStr01(TTable* tt, const MinFunTerm* term, char dc_char, char* out,
                     std::uint64_t cap) {
    if (cap > 0)
        out[0] = '\0';
    const std::uint64_t n = tt->condition_names.size();
    for (std::uint64_t i = 0; i < n; ++i) {
        // Present is tested before absent, so a condition in both sets prints as "1".
        if (crSetLib_crIn(term->present, i))
            Strings_Append("1", 2, out, cap);
        else if (crSetLib_crIn(term->absent, i))
            Strings_Append("0", 2, out, cap);
        else
            Strings_Append(&dc_char, 1, out, cap);
    }
}

void MinFun_mfPrintCrispInfo(MinFun* mf, Writer& w) {
    w.write("Algorithm: ").write(std::string(mf->algo, X2C_LENGTH(mf->algo, STRINGS_CAP)));
    w.nl().nl();
    w.write("*** TRUTH TABLE SUMMARY ***").nl();
    TTable_ttPrintSummary(mf->tt, mf->table_flag, w);
    w.nl();
}

void MinFun::write_crisp_solution(Writer& w) {
    w.write("**********************").nl();
    // table_flag, set by MinFun_mfSetTT, picks the headings; QCA::elim_step_two and
    // QCA::parsimonious_solutions find the terms by the text "TRUTH TABLE SOLUTION", so their
    // parsing depends on this heading.
    w.write(table_flag ? "*TRUTH TABLE ANALYSIS*" : "* CRISP-SET ANALYSIS *").nl();
    w.write("**********************").nl().nl();
    TTable_ttPrintModel(tt, w);
    w.nl();
    MinFun_mfPrintCrispInfo(this, w);
    w.write(table_flag ? "** TRUTH TABLE SOLUTION **" : "*** CRISP-SET SOLUTION ***").nl().nl();
    write_solution(w);
}

void MinFun::write_solution(Writer& w) {
    for (MinFunTerm* term = sol_head; term; term = term->next) {
        w.write(term->to_string(tt->condition_names));
        if (term->next)
            w.write("+");
        w.nl();
    }
    w.nl();
}
