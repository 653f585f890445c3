#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QButtonGroup;

// Takes the directional expectation of each condition before the
// intermediate solution is derived: present, absent, or present or absent.
class IntermediateDialog : public QDialog {
    Q_OBJECT

public:
    IntermediateDialog(const std::vector<std::string>& conditions, const std::string& outcome,
                       QWidget* parent = nullptr);

    // Filled on OK, one per condition: 1 present, 0 absent, -1 either.
    std::vector<int> expectations;

private slots:
    void on_buttonBox_accepted();

private:
    std::vector<QButtonGroup*> groups;
};
