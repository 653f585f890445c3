#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class XYPlotDialog;
}

class MainWindow;
class QResizeEvent;
class QTemporaryFile;
class QWebEngineView;

// Gives the page to the view. A page is handed over with setHtml, which
// carries it as a data URL of at most 2 MB; a larger one (tens of thousands
// of labelled points) is written to a private temporary file, kept in
// `file` while the view shows it, and loaded from there.
void show_plot_page(QWebEngineView* view, const QString& page,
                    std::unique_ptr<QTemporaryFile>& file);

// Writes the plot the view shows as an image file: PNG (at least
// `min_png_width` pixels wide) or, for a name ending in ".svg", SVG. The
// figure holds the axis names, the diagonal, the points with their shown
// labels and the fit figures. False with `error` set when there is no plot
// or the file cannot be written.
constexpr int min_png_width = 1200;
bool save_plot_image(QWebEngineView* view, const QString& path, QString& error);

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
    void on_caseLabels_stateChanged(int state);
    void on_saveImage_clicked();
    void on_sendFigures_clicked();

protected:
    // The plot keeps to the dialog's size, square.
    void resizeEvent(QResizeEvent* event) override;

private:
    void restore_choice();
    void remember_choice();


    Ui::XYPlotDialog* ui;
    MainWindow* main_window;
    QWebEngineView* view;
    std::unique_ptr<QTemporaryFile> page_file;
    // What the shown plot was drawn from, for Send figures to output.
    bool plotted = false;
    QString plotted_x;
    QString plotted_y;
};
