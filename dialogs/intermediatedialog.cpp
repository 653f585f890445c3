/*
 * Builds the expectation grid in code: one row per condition with three radio buttons in one
 * group, starting at "Present or Absent". On OK each group's choice becomes 1, 0 or −1, in
 * condition order.
 */
#include "dialogs/intermediatedialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

IntermediateDialog::IntermediateDialog(const std::vector<std::string>& conditions,
                                       const std::string& outcome, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Intermediate Solution");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* contribute = new QLabel(
        "Should contribute to " + QString::fromStdString(outcome) + " when cause is: ", this);
    contribute->setObjectName("contribute");
    // Spans the three button columns above their headings.
    grid->addWidget(contribute, 0, 1, 1, 3);
    const char* headings[] = {"Causal Conditions:", "Present", "Absent", "Present or Absent"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(headings[c], this), 1, c);

    // Buttons are named present_<i>, absent_<i> and either_<i> after the
    // condition's position.
    const char* prefixes[] = {"present_", "absent_", "either_"};
    for (size_t i = 0; i < conditions.size(); ++i) {
        // Rows 0 and 1 hold the label and the headings, so condition i sits on row i + 2.
        const int row = static_cast<int>(i) + 2;
        grid->addWidget(new QLabel(QString::fromStdString(conditions[i]), this), row, 0);
        auto* group = new QButtonGroup(this);
        for (int b = 0; b < 3; ++b) {
            auto* button = new QRadioButton(this);
            button->setObjectName(prefixes[b] + QString::number(i));
            // The ids 0, 1 and 2 stand for present, absent and either, and on_buttonBox_accepted()
            // reads them back.
            group->addButton(button, b);
            grid->addWidget(button, row, b + 1, Qt::AlignHCenter);
        }
        group->button(2)->setChecked(true);
        groups.push_back(group);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The name lets connectSlotsByName() connect the box's accepted signal to
    // on_buttonBox_accepted(); rejected is connected directly above.
    buttons->setObjectName("buttonBox");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs after every child has its name, since it connects by name.
    QMetaObject::connectSlotsByName(this);
}

void IntermediateDialog::on_buttonBox_accepted() {
    expectations.clear();
    for (QButtonGroup* group : groups) {
        const int checked = group->checkedId();
        // Id 0 gives 1, id 1 gives 0, and id 2 (or −1 if none were checked) gives −1.
        expectations.push_back(checked == 0 ? 1 : checked == 1 ? 0 : -1);
    }
    accept();
}
