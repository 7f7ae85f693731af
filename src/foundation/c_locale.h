// Numbers in the C locale whatever locale the process runs in: every file and text the program writes, and every
// number it reads back from them, has a point for a decimal point and no grouping, under a German desktop as under
// an English one. The toolkit sets the C library's locale from the user's; the libraries here are used by other
// programs too, so they never rely on the locale the process was left in.
#pragma once

#include <cstddef>
#include <string>

// Switches the calling thread to the C locale while it lives, and back to the thread's locale before it: for C
// library calls and libraries that format or read numbers through the locale. Scopes nest: one inside another of
// the same thread switches nothing, so that a writer that formats many numbers, each in a scope of its own, switches
// once when a scope holds the whole text.
class CLocaleScope {
public:
    CLocaleScope() noexcept;
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* previous_ = nullptr;  // the thread's locale_t before, null when it was not switched
};

// printf "%.<precision>f" of the value as the C locale writes it, into `out` of `size` bytes (NUL-terminated, cut
// to fit); the length written. Precision is clamped to 0..17.
size_t FormatFixedCLocale(char* out, size_t size, double value, int precision) noexcept;
std::string FixedCLocale(double value, int precision);

// The number at the start of `text` as strtod reads it in the C locale (blanks first, a sign, "inf", "nan", hex
// forms); `*end`, when given, points after it (at `text` when there is none).
double ParseDoubleCLocale(const char* text, char** end = nullptr) noexcept;
