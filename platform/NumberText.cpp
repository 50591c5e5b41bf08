#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace df {

namespace {

// The C library does the exact work: printf's %e rounds exactly (ties to even) and strtof/strtod
// read exactly. Text handed to strtod is whole digits and an exponent, with no decimal point,
// so the locale never changes how it reads; a point printf writes is skipped.

template <class T>
T FromText(const char* text);
template <>
float FromText<float>(const char* text) { return std::strtof(text, nullptr); }
template <>
double FromText<double>(const char* text) { return std::strtod(text, nullptr); }

// A positive number in decimal: digits[0].digits[1]... times 10^exponent.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// v rounded to `count` digits.
Decimal Rounded(double v, int count) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", count - 1, v);
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// "e", the exponent and the end of the text.
void PutExponent(char* out, char* last, int64_t exponent) {
    *out++ = 'e';
    *std::to_chars(out, last - 1, exponent).ptr = '\0';
}

template <class T>
T Back(const Decimal& d) {
    char text[48];
    std::memcpy(text, d.digits, d.count);
    PutExponent(text + d.count, text + sizeof text, d.exponent - (d.count - 1));
    return FromText<T>(text);
}

// The next decimal of as many digits, up or down.
void Step(Decimal& d, bool up) {
    int i = d.count - 1;
    if (up) {
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {  // 99..9 becomes 10..0, a place higher
            d.digits[0] = '1';
            ++d.exponent;
        }
    } else {
        while (d.digits[i] == '0') d.digits[i--] = '9';  // the first digit is never 0
        if (i > 0 || d.digits[0] != '1') {
            --d.digits[i];
        } else {  // 10..0 becomes 99..9, a place lower
            d.digits[0] = '9';
            --d.exponent;
        }
    }
}

// Up to kExactDigits digits, a whole number is exact in a T, and so is 10^kExactTens.
template <class T>
constexpr int kExactDigits = std::numeric_limits<T>::digits10;
template <class T>
constexpr int kExactTens = sizeof(T) == 4 ? 10 : 22;

// Enough digits for any T to read back; below kExactWholes every whole number is a T.
template <class T>
constexpr int kMostDigits = std::numeric_limits<T>::max_digits10;
template <class T>
constexpr T kExactWholes = T(uint64_t(1) << std::numeric_limits<T>::digits);

// `most` (v rounded to more digits) rounded again to `count` digits: v rounded to `count` digits,
// unless what goes reads exactly half (5, then zeros), as `most` was itself rounded; then printf
// rounds v again.
Decimal Rounded(const Decimal& most, int count, double v) {
    const char* dropped = most.digits + count;
    const char* end = most.digits + most.count;
    if (dropped[0] == '5' && std::all_of(dropped + 1, end, [](char c) { return c == '0'; })) return Rounded(v, count);
    Decimal d = most;
    d.count = count;
    if (dropped[0] >= '5') Step(d, true);
    return d;
}

Decimal Trimmed(Decimal d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// The fewest digits that read back as v (finite, above 0), the nearest to v of those.
template <class T>
Decimal Shortest(T v) {
    Decimal d;
    if (v < kExactWholes<T> && v == std::trunc(v)) {
        // Its neighbours are at most 1 away and fewer digits miss it by 1 or more: its own digits.
        d.count = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, static_cast<uint64_t>(v)).ptr - d.digits);
        d.exponent = d.count - 1;
        return Trimmed(d);
    }
    d = Rounded(v, kMostDigits<T>);
    for (int count = 1; count < kMostDigits<T>; ++count) {
        Decimal near = Rounded(d, count, v);
        const T back = Back<T>(near);
        if (back != v) {
            // Just above a power of two the numbers that read as v reach half as far below it
            // as above: the nearest digits may fall short below while the next ones up read as v.
            Step(near, back < v);
            if (Back<T>(near) != v) continue;
        }
        return Trimmed(near);
    }
    return Trimmed(d);
}

char* Put(char* out, const char* text, int size) {
    std::memcpy(out, text, size);
    return out + size;
}

template <class T>
std::to_chars_result Write(char* first, char* last, T value) {
    char text[kNumberTextSize];
    char* out = text;
    if (std::signbit(value)) *out++ = '-';
    if (std::isnan(value)) {
        out = Put(out, "nan", 3);
    } else if (std::isinf(value)) {
        out = Put(out, "inf", 3);
    } else if (value == 0) {
        *out++ = '0';
    } else {
        const Decimal d = Shortest<T>(std::fabs(value));
        const int n = d.count, x = d.exponent;
        const bool whole = x >= n - 1;
        const int plain = whole ? x + 1 : x >= 0 ? n + 1 : n + 1 - x;
        const int scientific = n + (n > 1) + 2 + (std::abs(x) >= 100 ? 3 : 2);
        if (plain > scientific) {
            *out++ = d.digits[0];
            if (n > 1) {
                *out++ = '.';
                out = Put(out, d.digits + 1, n - 1);
            }
            out += std::snprintf(out, text + sizeof text - out, "e%c%02d", x < 0 ? '-' : '+', std::abs(x));
        } else if (whole) {
            // Every digit of the whole number, not the shortest ones padded with zeros.
            const double magnitude = std::fabs(static_cast<double>(value));
            if (magnitude < 0x1p64)
                out = std::to_chars(out, text + sizeof text, static_cast<uint64_t>(magnitude)).ptr;
            else
                out += std::snprintf(out, text + sizeof text - out, "%.0f", magnitude);
        } else if (x >= 0) {
            out = Put(out, d.digits, x + 1);
            *out++ = '.';
            out = Put(out, d.digits + x + 1, n - x - 1);
        } else {
            out = Put(out, "0.", 2);
            for (int i = 1; i < -x; ++i) *out++ = '0';
            out = Put(out, d.digits, n);
        }
    }
    const auto size = out - text;
    if (last - first < size) return {last, std::errc::value_too_large};
    return {Put(first, text, static_cast<int>(size)), std::errc()};
}

// `word` at p, in any case.
bool Word(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    const T sign = negative ? -1 : 1;
    if (Word(p, last, "inf")) {
        p += Word(p, last, "infinity") ? 8 : 3;
        value = sign * std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (Word(p, last, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (Digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), sign);
        return {p, std::errc()};
    }

    // Digits with a point, then perhaps an exponent.
    const char* whole = p;
    while (p < last && Digit(*p)) ++p;
    const char* wholeEnd = p;
    const char* fraction = p;
    if (p < last && *p == '.')
        for (fraction = ++p; p < last && Digit(*p);) ++p;
    const char* fractionEnd = p;
    if (wholeEnd == whole && fractionEnd == fraction) return {first, std::errc::invalid_argument};
    int64_t exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool down = q < last && *q == '-';
        if (q < last && (*q == '-' || *q == '+')) ++q;
        if (q < last && Digit(*q)) {
            // Beyond a billion the number is out of range (or zero) whatever its digits.
            for (; q < last && Digit(*q); ++q)
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (*q - '0');
            if (down) exponent = -exponent;
            p = q;
        }
    }

    // The digits without the point and its leading zeros, and the exponent that puts the point
    // back: "0.0125" reads as "125e-4".
    std::string text;
    char small[64];
    const size_t size = (wholeEnd - whole) + (fractionEnd - fraction) + 24;
    char* out = size <= sizeof small ? small : (text.resize(size), text.data());
    char* const begin = out;
    for (const char* c = whole; c < wholeEnd; ++c)
        if (out > begin || *c != '0') *out++ = *c;
    for (const char* c = fraction; c < fractionEnd; ++c)
        if (out > begin || *c != '0') *out++ = *c;
    const bool nonzero = out > begin;
    const int64_t tens = exponent - (fractionEnd - fraction);
    T read = 0;
    if (nonzero && out - begin <= kExactDigits<T> && tens >= -kExactTens<T> && tens <= kExactTens<T>) {
        // Both the digits and the power of ten are exact in a T, and one multiplication or
        // division rounds exactly: what strtod would give, sooner.
        uint64_t digits = 0;
        for (const char* c = begin; c < out; ++c) digits = digits * 10 + (*c - '0');
        T power = 1;
        for (int64_t i = 0; i < (tens < 0 ? -tens : tens); ++i) power *= 10;
        read = tens < 0 ? static_cast<T>(digits) / power : static_cast<T>(digits) * power;
    } else if (nonzero) {
        PutExponent(out, out + 24, tens);
        read = FromText<T>(begin);
    }
    if (std::isinf(read) || (read == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    value = sign * read;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result WriteNumber(char* first, char* last, float value) { return Write(first, last, value); }
std::to_chars_result WriteNumber(char* first, char* last, double value) { return Write(first, last, value); }

std::from_chars_result ReadNumber(const char* first, const char* last, float& value) { return Read(first, last, value); }
std::from_chars_result ReadNumber(const char* first, const char* last, double& value) { return Read(first, last, value); }

}  // namespace df
