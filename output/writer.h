#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>

class QIODevice;

// Where report text goes: the results pane, a string or a file. A sink only
// ever appends; what it already holds is never rewritten.
class ResultsSink {
public:
    virtual ~ResultsSink() = default;
    virtual void append(const QString& text) = 0;
    // The same for a piece of plain ASCII text, the bulk of every report: a
    // sink that can take the bytes as they are saves making a string of each.
    virtual void append_ascii(const char* text, std::size_t size);
};

// Appends to a string its owner reads (a run without a display, a test).
class StringSink : public ResultsSink {
public:
    explicit StringSink(QString* text) : text(text) {}
    void append(const QString& piece) override { *text += piece; }
    void append_ascii(const char* piece, std::size_t size) override;

private:
    QString* text;
};

// Appends UTF-8 to an open device (a file, standard output). The owner opens
// the device and decides when the text is complete: a report written into a
// QSaveFile reaches its file name only when the owner commits it. The text is
// gathered into large blocks before it goes to the device; ok() hands over
// what is still held, so the owner asks it before committing (and the sink
// hands it over when it goes, too).
class DeviceSink : public ResultsSink {
public:
    explicit DeviceSink(QIODevice* device) : device(device) {}
    ~DeviceSink() override;
    DeviceSink(const DeviceSink&) = delete;
    DeviceSink& operator=(const DeviceSink&) = delete;
    void append(const QString& piece) override;
    void append_ascii(const char* piece, std::size_t size) override;
    // Writes out the text held so far; false once a write fell short (a full
    // disk): the text is not whole.
    bool ok();

private:
    void flush();
    void append_bytes(const char* bytes, std::size_t size);

    QIODevice* device;
    std::unique_ptr<char[]> held;
    std::size_t used = 0;
    bool good = true;
};

// Writes report text to the end of a sink, or, in capture mode, into a buffer
// that its owner reads. Without a sink text outside capture mode is dropped.
// Numbers use format 'g' with six significant digits; only
// write(double, width) pads.
class Writer {
public:
    explicit Writer(ResultsSink* sink);
    ~Writer();
    // A copy writes to the same sink; it makes its own number texts.
    Writer(const Writer& other);
    Writer& operator=(const Writer& other);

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

    // The text of a number as write(double) gives it (QString::number with
    // 'g' and six digits), as ASCII into `text` (room for 32 bytes); returns
    // its length. Reports repeat the same few thousand values many times
    // over, so each value's text is made once and then looked up.
    std::size_t number_text(double x, char* text);

    struct NumberTexts;

private:
    Writer& emit_text(const QString& text);
    Writer& emit_ascii(const char* text, std::size_t size);

    std::unique_ptr<NumberTexts> numbers;
};
