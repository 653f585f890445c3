#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

namespace Ui {
class CodeDeleteDialog;
}

// Asks for the thresholds of Delete and code: rows with fewer cases than the
// frequency threshold go, the others are coded 1 from the consistency
// threshold on, and, when a PRI threshold is given, only if their PRI reaches
// it. In analysis mode only the frequency threshold is asked for.
class CodeDeleteDialog : public QDialog {
    Q_OBJECT

public:
    CodeDeleteDialog(QString outcome_name, bool analysis_mode, QWidget* parent = nullptr);
    ~CodeDeleteDialog() override;

    // The frequency threshold (OK is refused until it is a number).
    double getDelete() const;
    // The consistency threshold (OK is refused until it is a number).
    double getCode() const;
    // The PRI threshold; none when the field is left empty (OK is refused
    // until it is empty or a number).
    std::optional<double> getPri() const;
    // The three fields as typed (frequency, consistency, PRI), and filled
    // again from them, so that a rerun starts from the last thresholds.
    QStringList texts() const;
    void set_texts(const QStringList& texts);

private slots:
    void on_ok_clicked();
    void on_cancel_clicked();

private:
    Ui::CodeDeleteDialog* ui;
};
