#pragma once

#include <cstdint>

// Fixed-capacity character arrays: the text runs to the first NUL or to the
// capacity, whichever comes first (a full array has no NUL). Every procedure
// takes the capacity beside the array and never writes past it.

// Capacity of the engine's labels and row strings.
constexpr std::uint64_t STRINGS_CAP = 81;
using Strings_String = char[STRINGS_CAP];

std::uint64_t X2C_LENGTH(const char* s, std::uint64_t cap);
void Strings_Assign(const char* src, std::uint64_t src_cap, char* dst, std::uint64_t dst_cap);
void Strings_Append(const char* src, std::uint64_t src_cap, char* dst, std::uint64_t dst_cap);
void Strings_Delete(char* s, std::uint64_t cap, std::uint64_t pos, std::uint64_t n);
