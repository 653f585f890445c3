#pragma once

#include <QString>
#include <string>

class QIODevice;

// Where report text goes: the results pane, a string or a file. A sink only
// ever appends; what it already holds is never rewritten.
class ResultsSink {
public:
    virtual ~ResultsSink() = default;
    virtual void append(const QString& text) = 0;
};

// Appends to a string its owner reads (a run without a display, a test).
class StringSink : public ResultsSink {
public:
    explicit StringSink(QString* text) : text(text) {}
    void append(const QString& piece) override { *text += piece; }

private:
    QString* text;
};

// Appends UTF-8 to an open device (a file, standard output). The owner opens
// the device and decides when the text is complete: a report written into a
// QSaveFile reaches its file name only when the owner commits it.
class DeviceSink : public ResultsSink {
public:
    explicit DeviceSink(QIODevice* device) : device(device) {}
    void append(const QString& piece) override;
    // False once a write fell short (a full disk): the text is not whole.
    bool ok() const { return good; }

private:
    QIODevice* device;
    bool good = true;
};

// Writes report text to the end of a sink, or, in capture mode, into a buffer
// that its owner reads. Without a sink text outside capture mode is dropped.
// Numbers use format 'g' with six significant digits; only
// write(double, width) pads.
class Writer {
public:
    explicit Writer(ResultsSink* sink) : sink(sink) {}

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

    ResultsSink* sink;
    bool capture = false;
    QString buffer;

private:
    Writer& emit_text(const QString& text);
};
