/*
 * Report text goes from the Writer's write overloads through emit_text or emit_ascii into a
 * capture buffer, a ResultsSink, or nowhere. Plain ASCII pieces take the byte path, so StringSink
 * and DeviceSink can append them without building a QString. Numbers pass through number_text,
 * which keeps each distinct value's text in a hash table the Writer makes on first use. DeviceSink
 * gathers bytes into one block and writes it out when the block would overflow, on ok() and when
 * the sink is destroyed.
 */
#include "output/writer.h"

#include <QIODevice>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// True for an empty piece; one byte of 0x80 or more sends the whole piece down the QString path.
bool is_ascii(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// Text is handed to the device in blocks of about this size.
constexpr std::size_t device_block = std::size_t(1) << 16;

} // namespace

// The default for sinks without a byte path: ASCII bytes read as Latin-1 give the same characters.
void ResultsSink::append_ascii(const char* text, std::size_t size) {
    append(QString::fromLatin1(text, static_cast<int>(size)));
}

void StringSink::append_ascii(const char* piece, std::size_t size) {
    text->append(QLatin1String(piece, static_cast<int>(size)));
}

DeviceSink::~DeviceSink() { flush(); }

// After a short write, good stays false and later blocks are not written, but used is still reset,
// so the held text is let go either way.
void DeviceSink::flush() {
    if (used == 0)
        return;
    if (good && device->write(held.get(), static_cast<qint64>(used)) != static_cast<qint64>(used))
        good = false;
    used = 0;
}

void DeviceSink::append_bytes(const char* bytes, std::size_t size) {
    // Example: with 60,000 bytes held, a 10,000-byte piece first flushes the block and is then
    // copied to its start; a piece larger than a whole block goes straight to the device after the
    // flush, so order is kept.
    if (used + size > device_block) {
        flush();
        if (size > device_block) {
            if (good && device->write(bytes, static_cast<qint64>(size)) != static_cast<qint64>(size))
                good = false;
            return;
        }
    }
    // The block is allocated on the first piece that is held, so a sink given only oversized
    // pieces never makes one.
    if (!held)
        held.reset(new char[device_block]);
    std::memcpy(held.get() + used, bytes, size);
    used += size;
}

void DeviceSink::append(const QString& piece) {
    const QByteArray bytes = piece.toUtf8();
    append_bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void DeviceSink::append_ascii(const char* piece, std::size_t size) { append_bytes(piece, size); }

bool DeviceSink::ok() {
    flush();
    return good;
}

// The texts of the numbers written so far, by the bits of their value: an
// open-addressed table that doubles as it fills, up to a bound beyond which
// further values are formatted each time (a report of that many distinct
// values spends its time elsewhere).
struct Writer::NumberTexts {
    // Size 0 marks a free entry, since a formatted number is never empty; the text is stored
    // without a terminating zero.
    struct Entry {
        std::uint64_t bits = 0;
        unsigned char size = 0; // 0: the entry is free
        char text[15] = {};
    };
    // A bound on stored entries: once it is reached, new values are formatted each time while
    // stored ones are still found.
    static constexpr std::size_t largest = std::size_t(1) << 20;
    // Table sizes stay powers of two, so size minus one serves as the probe mask.
    std::vector<Entry> entries = std::vector<Entry>(1024);
    std::size_t used = 0;

    static std::size_t slot(std::uint64_t bits, std::size_t mask) {
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }

    // Every used entry is placed again with linear probing, because its slot depends on the mask.
    void grow() {
        std::vector<Entry> old(entries.size() * 2);
        old.swap(entries);
        const std::size_t mask = entries.size() - 1;
        for (const Entry& e : old) {
            if (e.size == 0)
                continue;
            std::size_t i = slot(e.bits, mask);
            while (entries[i].size != 0)
                i = (i + 1) & mask;
            entries[i] = e;
        }
    }
};

Writer::Writer(ResultsSink* sink) : sink(sink) {}

Writer::~Writer() = default;

// numbers is not copied: the copy starts with no table and makes its own on its first number.
Writer::Writer(const Writer& other)
    : sink(other.sink), capture(other.capture), buffer(other.buffer) {}

Writer& Writer::operator=(const Writer& other) {
    sink = other.sink;
    capture = other.capture;
    buffer = other.buffer;
    return *this;
}

std::size_t Writer::number_text(double x, char* text) {
    std::uint64_t bits = 0;
    // Keyed by the exact bits, so 0 and -0, or NaNs with different bits, are separate entries.
    std::memcpy(&bits, &x, sizeof bits);
    if (!numbers)
        numbers.reset(new NumberTexts);
    NumberTexts& table = *numbers;
    std::size_t mask = table.entries.size() - 1;
    std::size_t i = NumberTexts::slot(bits, mask);
    // Probing stops at the first free entry; the table is kept at most half full, so one is always
    // reached.
    while (table.entries[i].size != 0) {
        const NumberTexts::Entry& e = table.entries[i];
        if (e.bits == bits) {
            // The whole entry's text, a fixed size the compiler copies
            // in place; `text` has room for it.
            std::memcpy(text, e.text, sizeof e.text);
            return e.size;
        }
        i = (i + 1) & mask;
    }
    const QByteArray made = QString::number(x, 'g', 6).toLatin1();
    const std::size_t size = static_cast<std::size_t>(made.size());
    std::memcpy(text, made.constData(), size);
    // A text longer than an entry's 15 bytes, or any new value once the bound is reached, is
    // returned without being stored.
    if (size > sizeof(NumberTexts::Entry::text) ||
        table.used >= NumberTexts::largest)
        return size;
    // With 1024 entries and 512 used, 2 × 513 exceeds 1024, so the table grows to 2048 before the
    // insert and the slot is found again under the new mask.
    if (2 * (table.used + 1) > table.entries.size()) {
        table.grow();
        mask = table.entries.size() - 1;
        i = NumberTexts::slot(bits, mask);
        while (table.entries[i].size != 0)
            i = (i + 1) & mask;
    }
    NumberTexts::Entry& e = table.entries[i];
    e.bits = bits;
    e.size = static_cast<unsigned char>(size);
    std::memcpy(e.text, made.constData(), size);
    ++table.used;
    return size;
}

// Capture takes precedence over the sink; with neither, the text is dropped.
Writer& Writer::emit_text(const QString& text) {
    if (capture)
        buffer += text;
    else if (sink)
        sink->append(text);
    return *this;
}

Writer& Writer::emit_ascii(const char* text, std::size_t size) {
    if (capture)
        buffer.append(QLatin1String(text, static_cast<int>(size)));
    else if (sink)
        sink->append_ascii(text, size);
    return *this;
}

Writer& Writer::nl() { return emit_ascii("\n", 1); }

// Up to the length of blanks, a prefix of it goes as ASCII; a longer run is built as a QString.
Writer& Writer::spaces(unsigned long n) {
    static const char blanks[] = "                                                                ";
    constexpr unsigned long block = sizeof blanks - 1;
    if (n == 0)
        return *this;
    if (n > block)
        return emit_text(QString(static_cast<int>(n), QLatin1Char(' ')));
    return emit_ascii(blanks, n);
}

// A byte of 0x80 or more is taken as the Latin-1 character of that code, so a UTF-8 sink receives
// two bytes for it.
Writer& Writer::write(char c) {
    if (static_cast<unsigned char>(c) < 0x80)
        return emit_ascii(&c, 1);
    return emit_text(QString(QLatin1Char(c)));
}

Writer& Writer::write(double x) {
    char text[32];
    return emit_ascii(text, number_text(x, text));
}

// Pads on the right, so the number stays left-aligned: 0.5 with width 6 gives "0.5" and three
// spaces; a text at least width long goes unpadded.
Writer& Writer::write(double x, unsigned int width) {
    char text[64];
    std::size_t size = number_text(x, text);
    if (size >= width)
        return emit_ascii(text, size);
    if (width > sizeof text)
        return emit_text(QString::fromLatin1(text, static_cast<int>(size)) +
                         QString(static_cast<int>(width - size), QLatin1Char(' ')));
    std::memset(text + size, ' ', width - size);
    return emit_ascii(text, width);
}

Writer& Writer::write(float x) { return write(static_cast<double>(x)); }

namespace {
// Returns how many characters to_chars wrote; 24 bytes hold the decimal text of any 64-bit integer
// with its sign.
template <typename Integer> std::size_t integer_text(Integer n, char* text, std::size_t room) {
    return static_cast<std::size_t>(std::to_chars(text, text + room, n).ptr - text);
}
} // namespace

Writer& Writer::write(int n) {
    char text[24];
    return emit_ascii(text, integer_text(n, text, sizeof text));
}

Writer& Writer::write(long n) {
    char text[24];
    return emit_ascii(text, integer_text(n, text, sizeof text));
}

Writer& Writer::write(unsigned long n) {
    char text[24];
    return emit_ascii(text, integer_text(n, text, sizeof text));
}

Writer& Writer::write(const QString& s) { return emit_text(s); }

// Text that is plain ASCII goes as it is; any other is decoded as before, so
// that bytes that are not UTF-8 become what QString makes of them.
Writer& Writer::write(const std::string& s) {
    if (is_ascii(s.data(), s.size()))
        return emit_ascii(s.data(), s.size());
    return emit_text(QString::fromStdString(s));
}

// s must not be null, as strlen reads it; non-ASCII text is decoded as UTF-8.
Writer& Writer::write(const char* s) {
    const std::size_t size = std::strlen(s);
    if (is_ascii(s, size))
        return emit_ascii(s, size);
    return emit_text(QString::fromUtf8(s));
}

// Turning capture on empties the buffer; turning it off keeps it, so the owner reads the captured
// text afterwards.
Writer& Writer::set_capture(bool on) {
    if (on)
        buffer.clear();
    capture = on;
    return *this;
}
