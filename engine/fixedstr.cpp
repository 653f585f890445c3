/*
 * Bounded copy, append and delete on fixed-capacity NUL-terminated arrays; each measures text with
 * X2C_LENGTH, so a full array without NUL reads as capacity characters.
 */
#include "engine/fixedstr.h"

#include <algorithm>

std::uint64_t X2C_LENGTH(const char* s, std::uint64_t cap) {
    std::uint64_t n = 0;
    while (n < cap && s[n] != '\0')
        ++n;
    return n;
}

void Strings_Assign(const char* src, std::uint64_t src_cap, char* dst, std::uint64_t dst_cap) {
    const std::uint64_t limit = std::min(src_cap, dst_cap);
    std::uint64_t n = 0;
    while (n < limit && src[n] != '\0') {
        dst[n] = src[n];
        ++n;
    }
    // A copy that fills dst exactly leaves no terminator, which the length rule accepts.
    if (n < dst_cap)
        dst[n] = '\0';
}

void Strings_Append(const char* src, std::uint64_t src_cap, char* dst, std::uint64_t dst_cap) {
    const std::uint64_t at = X2C_LENGTH(dst, dst_cap);
    // An already full dst (at equal to dst_cap) takes nothing.
    const std::uint64_t n = std::min(X2C_LENGTH(src, src_cap), dst_cap - at);
    for (std::uint64_t i = 0; i < n; ++i)
        dst[at + i] = src[i];
    if (at + n < dst_cap)
        dst[at + n] = '\0';
}

void Strings_Delete(char* s, std::uint64_t cap, std::uint64_t pos, std::uint64_t n) {
    const std::uint64_t len = X2C_LENGTH(s, cap);
    if (n == 0 || pos >= len)
        return;
    // Deleting to or past the end truncates at pos; otherwise "abcdef" with pos 1 and n 2 shifts
    // down to "adef".
    if (n >= len - pos) {
        s[pos] = '\0';
        return;
    }
    for (std::uint64_t i = pos; i + n < len; ++i)
        s[i] = s[i + n];
    s[len - n] = '\0';
}
