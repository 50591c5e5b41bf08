/*
 * Checks WriteNumber and ReadNumber for float and double, from hand-picked tables through to bulk
 * comparison with the standard library. The tables fix exact text, characters consumed, error
 * codes and the value left behind, and a further test repeats a few conversions under a locale
 * whose decimal point is a comma. Where std::to_chars handles floating point, seeded random
 * values, neighbours of powers and random text go through both implementations, which must agree.
 * Values are compared by bits, so 0 and -0 differ, with one exception for NaN.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tests/TempFolder.h"

namespace df {
namespace {

// The string is built from the returned end pointer, so the writer needs no terminating zero. A
// failed write is reported here, and the caller's own comparison still runs.
template <class T>
std::string Written(T value) {
    char text[kNumberTextSize];
    auto [end, error] = WriteNumber(text, text + sizeof text, value);
    EXPECT_EQ(error, std::errc()) << value;
    return std::string(text, end);
}

// Same bits; any NaN is as good as another of the same sign.
template <class T>
bool Same(T a, T b) {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    // NaN is settled before the bit comparison, because two NaNs may carry different payload bits.
    // The sign still counts: -nan does not match nan.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

const float kFloatNan = std::numeric_limits<float>::quiet_NaN();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The texts dumps and scene data hold, as std::to_chars writes them: a float as a float.
TEST(NumberText, WritesTheFewestCharactersThatReadBack) {
    struct FloatCase {
        float value;
        const char* text;
    };
    // The shorter of plain and exponent form is expected, and plain wins a tie: 0.001 and 1e-03
    // are both five characters, so "0.001" stays, while 0.0001 takes six against five and becomes
    // "1e-04".
    const FloatCase floats[] = {
        {-4.05f, "-4.05"}, {0.1f, "0.1"}, {640, "640"}, {0.02f, "0.02"}, {1e-7f, "1e-07"},
        {0.001f, "0.001"}, {1e-4f, "1e-04"}, {1e9f, "1e+09"}, {16777216, "16777216"},
        {123456792.0f, "123456792"},  // every digit of a whole number, not 123456790
        {0, "0"}, {-0.0f, "-0"}, {FLT_MAX, "3.4028235e+38"}, {FLT_MIN, "1.1754944e-38"},
        {FLT_TRUE_MIN, "1e-45"}, {HUGE_VALF, "inf"}, {-HUGE_VALF, "-inf"}, {kFloatNan, "nan"},
        {std::copysign(kFloatNan, -1.0f), "-nan"},
        // Just above a power of two the nearest eight digits do not read back; the next ones up do.
        {0x1p87f, "1.5474251e+26"}, {0x1p-96f, "1.2621775e-29"},
        // Exactly half way between two of the fewest digits: the even one.
        {-2602407.25f, "-2602407.2"},
    };
    for (const FloatCase& c : floats) EXPECT_EQ(Written(c.value), c.text) << c.text;

    struct DoubleCase {
        double value;
        const char* text;
    };
    // A float widened to double needs more digits, as -4.05f shows, so the overload chosen changes
    // the text. 9007199254740993 is 2^53 + 1, which no double holds; the literal itself already
    // rounds to the even neighbour ending in 992.
    const DoubleCase doubles[] = {
        {-4.05, "-4.05"}, {-4.05f, "-4.050000190734863"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"},
        {100, "100"}, {1e15, "1e+15"}, {1e21, "1e+21"}, {1e-7, "1e-07"}, {-1e-100, "-1e-100"},
        {1.5e300, "1.5e+300"}, {123456789012.0, "123456789012"}, {0x1p64, "18446744073709551616"},
        {9007199254740993.0, "9007199254740992"}, {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"}, {DBL_TRUE_MIN, "5e-324"}, {-0.0, "-0"},
        {HUGE_VAL, "inf"}, {kNan, "nan"}, {0x1p-1017, "7.120236347223045e-307"},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(Written(c.value), c.text) << c.text;
}

TEST(NumberText, TooLittleRoomWritesNothing) {
    char text[8];
    std::memset(text, '#', sizeof text);
    // "-4.05" needs five characters. With room for four, the end pointer comes back as the end of
    // the range and the '#' filling must be intact, so no partial number is left behind.
    auto [end, error] = WriteNumber(text, text + 4, -4.05f);
    EXPECT_EQ(error, std::errc::value_too_large);
    EXPECT_EQ(end, text + 4);
    EXPECT_EQ(std::string(text, sizeof text), "########");
    // Exactly five characters are enough: no spare place for a terminator is required.
    auto [fits, fine] = WriteNumber(text, text + 5, -4.05f);
    EXPECT_EQ(fine, std::errc());
    EXPECT_EQ(std::string(text, fits), "-4.05");
}

// What std::from_chars takes and refuses: scripts and scene data keep their errors.
TEST(NumberText, ReadsWhatFromCharsReads) {
    const std::errc ok{}, none = std::errc::invalid_argument, range = std::errc::result_out_of_range;
    struct Case {
        const char* text;
        // Characters consumed, not the text's length. An exponent without digits is left unread,
        // so "1e+" uses 1; a refused text uses 0, but an out-of-range one is consumed whole, so
        // "1e400" uses 5.
        int used;
        std::errc error;
        double value;  // on an error the value stays 7
    };
    // The two long e-324 texts lie on either side of half the smallest double. The one ending in 8
    // is just above and rounds up to DBL_TRUE_MIN; the one ending in 7 is just below, would round
    // to zero, and is a range error. Zero digits with a huge exponent are still plain zero.
    const Case cases[] = {
        {"-4.05", 5, ok, -4.05}, {"12abc", 2, ok, 12}, {"1E2", 3, ok, 100}, {"1.5e3x", 5, ok, 1500},
        {"1e", 1, ok, 1}, {"1e+", 1, ok, 1}, {"1e-x", 1, ok, 1}, {".5", 2, ok, 0.5}, {"5.", 2, ok, 5},
        {"-.5", 3, ok, -0.5}, {"00012", 5, ok, 12}, {"-0", 2, ok, -0.0}, {"0x10", 1, ok, 0}, {"1,5", 1, ok, 1},
        {"1e-310", 6, ok, 1e-310}, {"0e99999999999999999999", 22, ok, 0},
        {"0.000000000000000000000000000001e30", 35, ok, 1},
        {"2.4703282292062328e-324", 23, ok, DBL_TRUE_MIN},
        {"inf", 3, ok, HUGE_VAL}, {"-Infinity", 9, ok, -HUGE_VAL}, {"infin", 3, ok, HUGE_VAL},
        {"NaN", 3, ok, kNan}, {"-nan", 4, ok, -kNan}, {"nan(a_1)", 8, ok, kNan}, {"nan(", 3, ok, kNan},
        {"nan(a b)", 3, ok, kNan},
        {"", 0, none, 7}, {"+1", 0, none, 7}, {" 1", 0, none, 7}, {"-", 0, none, 7}, {".", 0, none, 7},
        {"e5", 0, none, 7}, {"-e5", 0, none, 7}, {"--1", 0, none, 7}, {"in", 0, none, 7}, {"+inf", 0, none, 7},
        {"1e400", 5, range, 7}, {"-1e400", 6, range, 7}, {"1e-400", 6, range, 7},
        {"2.4703282292062327e-324", 23, range, 7}, {"1e99999999999999999999", 22, range, 7},
    };
    for (const Case& c : cases) {
        // Starting from 7, which no successful case yields, shows whether an error left the
        // variable alone.
        double value = 7;
        const char* end = c.text + std::strlen(c.text);
        auto [past, error] = ReadNumber(c.text, end, value);
        EXPECT_EQ(past - c.text, c.used) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(Same(value, c.value)) << c.text << " read as " << value;
    }

    struct FloatCase {
        const char* text;
        std::errc error;
        float value;
    };
    // The long decimal is a hair above 1 + 2^-24, half way between 1 and the next float. Rounding
    // to double first drops the final 01, leaving an exact tie that then goes to the even 1.
    const FloatCase floats[] = {
        {"-4.05", ok, -4.05f}, {"1e-45", ok, FLT_TRUE_MIN}, {"3.4028235e38", ok, FLT_MAX},
        // Read as a float, not as a double and then rounded again (which gives 1).
        {"1.00000005960464477539062501", ok, 0x1.000002p+0f},
        {"3.4028236e38", range, 7}, {"1e-50", range, 7}, {"+1", none, 7},
    };
    for (const FloatCase& c : floats) {
        float value = 7;
        auto [past, error] = ReadNumber(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(Same(value, c.value)) << c.text << " read as " << value;
    }
}

// printf and strtod follow the locale's decimal point; number text never does.
TEST(NumberText, TheLocaleChangesNothing) {
    TempFolder folder;
    const std::string make = "localedef -i de_DE -f UTF-8 '" + folder / "de_DE.UTF-8" + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make a German locale here";
    // Set before setlocale, which looks in this folder for the locale just built.
    setenv("LOCPATH", folder.path.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 1.5);
    EXPECT_STREQ(printed, "1,5");  // the locale is really in force

    // Results are collected while the comma locale is active and compared only after "C" is
    // restored, so failure messages and later tests do not run under the German one.
    const std::string written[] = {Written(-4.05f), Written(1.5e-7), Written(0.1)};
    double half = 0, comma = 0;
    const char kHalf[] = "2.5", kComma[] = "2,5";
    auto readHalf = ReadNumber(kHalf, kHalf + 3, half);
    auto readComma = ReadNumber(kComma, kComma + 3, comma);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");

    EXPECT_EQ(written[0], "-4.05");
    EXPECT_EQ(written[1], "1.5e-07");
    EXPECT_EQ(written[2], "0.1");
    EXPECT_EQ(readHalf.ptr, kHalf + 3);
    EXPECT_EQ(half, 2.5);
    // Reading stops at the comma: one character used and the value 2. A reader that followed the
    // locale would take all three and give 2.5.
    EXPECT_EQ(readComma.ptr, kComma + 1);
    EXPECT_EQ(comma, 2);
}

#if defined(__cpp_lib_to_chars)
// Both writers must give identical text, and reading that text must use all of it and return the
// original bits. The ASSERTs leave only this helper, so loops calling it go on to the next value.
template <class T>
void ExpectAsStandard(T value) {
    char mine[kNumberTextSize], theirs[kNumberTextSize];
    const auto text = [](const char* first, const char* last) { return std::string(first, last); };
    const char* mineEnd = WriteNumber(mine, mine + sizeof mine, value).ptr;
    const char* theirsEnd = std::to_chars(theirs, theirs + sizeof theirs, value).ptr;
    ASSERT_EQ(text(mine, mineEnd), text(theirs, theirsEnd)) << std::hexfloat << value;
    T read = 7, standard = 7;
    const char* past = ReadNumber(mine, mineEnd, read).ptr;
    std::from_chars(theirs, theirsEnd, standard);
    ASSERT_EQ(past, mineEnd);
    ASSERT_TRUE(Same(read, value)) << text(mine, mineEnd);
    ASSERT_TRUE(Same(read, standard)) << text(mine, mineEnd);
}

// Takes malformed text as well. Both results start at 7, so the comparison also covers what each
// reader leaves behind on an error.
template <class T>
void ExpectReadAsStandard(const std::string& text) {
    T mine = 7, theirs = 7;
    auto a = ReadNumber(text.data(), text.data() + text.size(), mine);
    auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    ASSERT_EQ(a.ec, b.ec) << '"' << text << '"';
    ASSERT_TRUE(Same(mine, theirs)) << '"' << text << '"';
}

template <class T, class Bits>
void CompareWithTheStandard(int randomCount) {
    // A fixed seed lets a failing run be repeated. Random bit patterns reach subnormals,
    // infinities and NaNs as well as ordinary numbers.
    std::mt19937_64 random(20261222);
    for (int i = 0; i < randomCount; ++i) ExpectAsStandard(std::bit_cast<T>(static_cast<Bits>(random())));
    // Powers of two and of ten and their neighbours, where the gaps between numbers change.
    const auto around = [](T v) {
        // Adding to the bits moves to adjacent representable values. At the ends of the range the
        // steps run into zero, infinity or NaN patterns, which the comparison accepts too.
        for (int step = -3; step <= 3; ++step) {
            const T near = std::bit_cast<T>(static_cast<Bits>(std::bit_cast<Bits>(v) + step));
            ExpectAsStandard(near);
            ExpectAsStandard(-near);
        }
    };
    // Starts at the smallest subnormal: for float, -125 - 24 = -149, and 2^-149 is FLT_TRUE_MIN.
    for (int e = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
         e <= std::numeric_limits<T>::max_exponent - 1; ++e)
        around(std::ldexp(T(1), e));
    // Going 20 below min_exponent10 covers the subnormal powers; those that become zero in T are
    // filtered out by the test for ten > 0.
    for (int e = std::numeric_limits<T>::min_exponent10 - 20; e <= std::numeric_limits<T>::max_exponent10; ++e)
        if (const T ten = static_cast<T>(std::pow(10.0, e)); ten > 0 && std::isfinite(ten)) around(ten);
    around(std::numeric_limits<T>::max());
    for (int i = 0; i < 20000; ++i) {
        ExpectAsStandard(static_cast<T>(i));
        ExpectAsStandard(static_cast<T>(i * 0.01));
        ExpectAsStandard(static_cast<T>(i * 1e-7));
    }
    const T specials[] = {0, -T(0), std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
                          std::numeric_limits<T>::quiet_NaN(), -std::numeric_limits<T>::quiet_NaN()};
    for (const T v : specials) ExpectAsStandard(v);

    // Text of every shape from the characters numbers are made of, and decimals of every length.
    const char alphabet[] = "0123456789.eE+-xinfatyIN()_ ";
    const auto digits = [&random](std::string& text, int most) {
        // Length runs from 0 to most inclusive, so a decimal may lack digits before the point,
        // after it, or altogether.
        for (int n = random() % (most + 1); n > 0; --n) text += static_cast<char>('0' + random() % 10);
    };
    for (int i = 0; i < randomCount; ++i) {
        std::string text(random() % 12, ' ');
        // The - 1 keeps the array's terminating zero out of the choice.
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        ExpectReadAsStandard<T>(text);

        std::string decimal = random() % 4 ? "" : "-";
        digits(decimal, 20);
        if (random() % 2) decimal += '.', digits(decimal, 20);
        // Exponents up to 59 push many float texts past either end of the range, exercising range
        // errors; with at most 20 whole digits, doubles stay inside it.
        if (random() % 3 == 0) decimal += (random() % 2 ? "e-" : "e") + std::to_string(random() % 60);
        ExpectReadAsStandard<T>(decimal);
    }
}

// One implementation on every library; here it is held to the standard one.
TEST(NumberText, FloatsAsTheStandardLibraryWritesAndReadsThem) { CompareWithTheStandard<float, uint32_t>(100000); }
// The count is used twice: 40000 bit patterns, then 40000 rounds of two texts each.
TEST(NumberText, DoublesAsTheStandardLibraryWritesAndReadsThem) { CompareWithTheStandard<double, uint64_t>(40000); }
#else
// The same test names are kept, so a library without the support reports them as skipped instead
// of lacking them.
TEST(NumberText, FloatsAsTheStandardLibraryWritesAndReadsThem) { GTEST_SKIP() << "no floating-point std::to_chars"; }
TEST(NumberText, DoublesAsTheStandardLibraryWritesAndReadsThem) { GTEST_SKIP() << "no floating-point std::to_chars"; }
#endif

}  // namespace
}  // namespace df
