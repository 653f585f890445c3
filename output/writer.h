#pragma once

#include <QString>
#include <string>

class MainWindow;

// Writes report text to the end of the results pane, or, in capture mode,
// into a buffer that its owner reads. A writer without a main window appends
// to its sink, when it has one (a run without a display). Numbers use format
// 'g' with six significant digits; only write(double, width) pads.
class Writer {
public:
    explicit Writer(MainWindow* main_window) : main_window(main_window) {}

    Writer& nl();
    Writer& spaces(unsigned long n);
    Writer& write(char c);
    Writer& write(double x);
    Writer& write(double x, unsigned int width);
    Writer& write(float x);
    Writer& write(int n);
    Writer& write(long n);
    Writer& write(unsigned long n);
    Writer& write(const QString& s);
    Writer& write(const std::string& s);
    Writer& write(const char* s);
    Writer& set_capture(bool on);
    Writer& set_sink(QString* text);

    MainWindow* main_window;
    QString* sink = nullptr;
    bool capture = false;
    QString buffer;

private:
    Writer& emit_text(const QString& text);
};
