#pragma once

#include "engine/qca.h"

#include <QStringList>

class QWidget;

// The desktop's answers to the minimisation's questions: the Prime Implicant
// Chart dialog for tied primes (one cover, the primes the user checks) and
// the Intermediate Solution dialog for the expectations, with a busy cursor
// while the engine works.
class DialogChoices : public AnalysisChoices {
public:
    explicit DialogChoices(QWidget* parent) : parent(parent) {}

    bool complete_solution(const PrimeChart& chart,
                           std::vector<std::vector<int>>& covers) override;
    bool expectations(const std::vector<std::string>& conditions, const std::string& outcome,
                      std::vector<int>& values) override;
    void working(bool on) override;

    // The answers given, as the lines of a study script that give them again
    // ("chart primes 1 3", "chart primes minimal", "expect A present ..."),
    // in the order asked; and whether a question was cancelled or refused.
    QStringList script_lines;
    bool cancelled = false;

private:
    QWidget* parent;
};

