#pragma once

// Variables > Recode without its dialog: what a cell becomes under a list of
// rules.

#include <QString>
#include <vector>

class Rule;

// The text a cell gets from the rules: the last matching rule decides ("99"
// for a rule to missing). False when no rule matches.
//
// An empty, "-" or non-numeric cell is a missing value: only the Missing and
// Otherwise rules match it, so that recoding never turns missing data into a
// value by accident (reading it as 0 would let "0 -> 1" or "lowest through 3"
// fill it in).
bool recode_cell(const std::vector<Rule*>& rules, const QString& cell, QString& result);
