#pragma once
// Floating-point numbers as text, the same on every standard library: the web build's libc++ 13
// has no floating-point std::to_chars or std::from_chars, and dumps and scene data are compared as
// text. Every floating-point number the game writes or reads as text goes through here. Neither
// way heeds the locale.
//
// Writing gives what std::to_chars(first, last, value) gives: the fewest characters that read back
// as the same value, plain ("0.001", "640", "123456792") or with an exponent ("1e-07", "1e+21"),
// plain on a tie; "inf", "-inf", "nan", "-nan". A float is written as a float: -4.05f is "-4.05".
// Too little room: {last, std::errc::value_too_large}.
//
// Reading takes what std::from_chars(first, last, value) takes: an optional '-' (no '+', no
// spaces, no hexadecimal), digits with an optional '.' and an exponent, or inf, infinity, nan and
// nan(letters, digits, _) in any case. It reads as far as a number goes and points past it. No
// number: std::errc::invalid_argument; beyond the type's range (or a nonzero number that would
// read as zero): std::errc::result_out_of_range. On an error the value is left as it was.
#include <charconv>

namespace df {

// Room for the longest text written ("-2.2250738585072014e-308").
inline constexpr int kNumberTextSize = 32;

std::to_chars_result WriteNumber(char* first, char* last, float value);
std::to_chars_result WriteNumber(char* first, char* last, double value);

std::from_chars_result ReadNumber(const char* first, const char* last, float& value);
std::from_chars_result ReadNumber(const char* first, const char* last, double& value);

}  // namespace df
