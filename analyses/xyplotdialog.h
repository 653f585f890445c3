#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

namespace Ui {
class XYPlotDialog;
}

class MainWindow;
class QWebEngineView;

// Graphs > XY Plot: a scatter plot of two numeric variables, one point per
// case, shown in a web view, with the diagonal and the two fit figures when
// both variables are set-membership scores. Values are read from the data
// sheet afresh on every Plot.
class XYPlotDialog : public QDialog {
    Q_OBJECT

public:
    // `variables` fill the two axis boxes, `columns` (every column) the case
    // id box after an empty entry.
    XYPlotDialog(const std::vector<std::string>& variables,
                 const std::vector<std::string>& columns, MainWindow* main_window,
                 QWidget* parent = nullptr);
    ~XYPlotDialog() override;

public slots:
    void on_plot_clicked();
    void on_x_currentIndexChanged(const QString& text);
    void on_y_currentIndexChanged(const QString& text);
    void on_zoom_stateChanged(int state);

private:
    Ui::XYPlotDialog* ui;
    MainWindow* main_window;
    QWebEngineView* view;
};
