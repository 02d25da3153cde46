// The scene file's number formatting, which must print exactly what printf prints.
#include "sceneapi/number_format.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace nf = qor::number_format;

// The formatter returns a pointer just past its last character, and the string is built from that
// range, so no terminating null is needed. T must agree between the function and the value, so a
// float argument picks the float overload of an overloaded formatter and a double picks the double
// one.
template <typename T> std::string formatted(char* (*format)(char*, T), T value) {
    char out[nf::max_length];
    return std::string(out, format(out, value));
}

// The longest text asked for here is -DBL_MAX with 16 decimals: a sign, 309 digits, the point and
// 16 more digits, 327 characters, which 512 bytes hold untruncated. A float value is promoted to
// double by the variadic call.
template <typename T> std::string printed(const char* format, T value) {
    char out[512];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

// A null fixed16 means the row has no literal text for either fixed form; fixed3 is then not read.
// The general text is compared in every row, so it may not be null.
struct Case {
    const char* label;
    double value;
    const char* general;
    const char* fixed16;
    const char* fixed3;
};

class HardNumbers : public testing::TestWithParam<Case> {};

TEST_P(HardNumbers, MatchPrintf) {
    const Case& c = GetParam();
    EXPECT_EQ(formatted(nf::general, c.value), c.general);
    // The literal pins the expected text, while this comparison pins the agreement with the C
    // library of the platform the test runs on.
    EXPECT_EQ(formatted(nf::general, c.value), printed("%g", c.value));
    EXPECT_EQ(formatted(nf::fixed16, c.value), printed("%16.16f", c.value));
    EXPECT_EQ(formatted(nf::fixed3, c.value), printed("%.3f", c.value));
    // The two float maxima leave these texts out; their fixed forms are still compared with printf
    // above.
    if (c.fixed16) {
        EXPECT_EQ(formatted(nf::fixed16, c.value), c.fixed16);
        EXPECT_EQ(formatted(nf::fixed3, c.value), c.fixed3);
    }
}

const double inf = std::numeric_limits<double>::infinity();
// Ties need the exact binary value. 1234565 lies halfway between 1.23456e+06 and 1.23457e+06 and
// goes to the even digit 6, and 1234575 goes up to 8. 1.000005 only looks like a tie: its nearest
// double is slightly larger, so it rounds up. The minimum width of 16 shows only for infinities
// here, as 13 spaces before "inf" and 12 before "-inf"; finite values already take at least 18
// characters.
const Case hard_cases[] = {
    {"zero", 0.0, "0", "0.0000000000000000", "0.000"},
    {"negative zero", -0.0, "-0", "-0.0000000000000000", "-0.000"},
    {"small", 1e-7, "1e-07", "0.0000001000000000", "0.000"},
    {"large", 1e7, "1e+07", "10000000.0000000000000000", "10000000.000"},
    {"six digits stay fixed", 123456.0, "123456", "123456.0000000000000000", "123456.000"},
    {"exact tie at the 7th digit rounds to even, down", 1234565.0, "1.23456e+06",
     "1234565.0000000000000000", "1234565.000"},
    {"exact tie at the 7th digit rounds to even, up", 1234575.0, "1.23458e+06",
     "1234575.0000000000000000", "1234575.000"},
    {"nearest double lies above the decimal tie", 1.000005, "1.00001", "1.0000050000000000",
     "1.000"},
    {"rounds up into a new exponent", 999999.5, "1e+06", "999999.5000000000000000", "999999.500"},
    {"negative fraction", -0.0004, "-0.0004", "-0.0004000000000000", "-0.000"},
    {"float max", FLT_MAX, "3.40282e+38", nullptr, nullptr},
    {"negative float max", -FLT_MAX, "-3.40282e+38", nullptr, nullptr},
    {"float 0.1 widened", static_cast<float>(0.1), "0.1", "0.1000000014901161", "0.100"},
    {"infinity", inf, "inf", "             inf", "inf"},
    {"negative infinity", -inf, "-inf", "            -inf", "-inf"},
};
INSTANTIATE_TEST_SUITE_P(NumberFormat, HardNumbers, testing::ValuesIn(hard_cases),
                         nimbrel_test::LabelName());

// NaN is compared with literals because C libraries differ in how they spell it. DBL_MAX has 309
// digits before the point, so its fixed form is also the longest output the buffer of
// nf::max_length must hold.
TEST(NumberFormat, NanAndTheLargestDoublesMatchPrintf) {
    EXPECT_EQ(formatted(nf::general, std::nan("")), "nan");
    EXPECT_EQ(formatted(nf::fixed16, std::nan("")), "             nan");
    EXPECT_EQ(formatted(nf::fixed16, DBL_MAX), printed("%16.16f", DBL_MAX));
    EXPECT_EQ(formatted(nf::fixed16, -DBL_MAX), printed("%16.16f", -DBL_MAX));
}

TEST(NumberFormat, IntegersMatchPrintf) {
    // INT32_MIN is the edge case: its magnitude, 2147483648, does not fit in an int32_t, so a
    // plain negation would overflow.
    for (const int32_t value : {0, 1, -1, 42, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(formatted(nf::decimal, value), printed("%d", value));
    }
    for (const uint32_t value : {0u, 1u, 4096u, UINT32_MAX}) {
        EXPECT_EQ(formatted(nf::unsigned_decimal, value), printed("%u", value));
    }
}

// Random bit patterns cover every exponent and the rounding of every digit position, through the
// float conversion.
TEST(NumberFormat, RandomFiniteFloatsMatchPrintfG) {
    // The seed is fixed and the standard defines this generator's sequence, so a failure comes
    // back with the same bits on every run.
    std::mt19937 bits(20190430);
    size_t checked = 0;
    while (checked < 4'000'000) {
        const uint32_t word = bits();
        float value;
        std::memcpy(&value, &word, sizeof value);
        // An exponent field of all ones means infinity or NaN, one pattern in 256. Such words are
        // skipped without being counted, so the loop still checks four million finite values.
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        char ours[nf::max_length];
        char reference[64];
        // The length comes from the returned end pointer, since the formatter's output is not
        // assumed to be null-terminated.
        const size_t length = static_cast<size_t>(nf::general(ours, value) - ours);
        std::snprintf(reference, sizeof reference, "%g", static_cast<double>(value));
        if (std::string_view(ours, length) != reference) {
            FAIL() << "float bits 0x" << std::hex << word << ": " << std::string(ours, length)
                   << " instead of " << reference;
        }
    }
}

// Floats of the magnitudes geometry has, where the formatter takes its integer fast path, as
// floats and widened.
TEST(NumberFormat, RandomOrdinaryFloatsMatchPrintfG) {
    std::mt19937 bits(42);
    // Drawing the exponent rather than the value gives every decade from 1e-12 to 1e8 the same
    // share; drawing values evenly would leave almost none below 1.
    std::uniform_real_distribution<double> exponent(-12.0, 8.0);
    for (int i = 0; i < 2'000'000; ++i) {
        const auto value = static_cast<float>(std::pow(10.0, exponent(bits)));
        // Odd rounds are negative. The value is rounded to float before it is widened, so casting
        // it back to float below is exact and one reference serves both overloads.
        const double widened = (i & 1) ? -static_cast<double>(value) : value;
        const std::string reference = printed("%g", widened);
        ASSERT_EQ(formatted(nf::general, widened), reference) << widened;
        ASSERT_EQ(formatted(nf::general, static_cast<float>(widened)), reference) << widened;
    }
}

/// Floats at every exponent a float has, and at every place where the six digits' decimal exponent
/// changes: each power of ten and each value that rounds up into the next one, with the 64
/// neighbours on either side. Both signs.
std::vector<float> floats_at_every_boundary() {
    std::vector<float> values;
    // The biased exponent stops at 254 because 255 encodes infinity and NaN. Exponent 0 gives zero
    // and the subnormals.
    for (uint32_t biased = 0; biased < 255; ++biased) {
        // These fractions are the two ends of the 23-bit field with their neighbours, and its
        // middle. For example, exponent 127 with fraction 0 makes 0x3F800000, which is 1.0.
        for (const uint32_t fraction : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu}) {
            values.push_back(std::bit_cast<float>(biased << 23 | fraction));
        }
    }
    const float infinity = std::numeric_limits<float>::infinity();
    for (int power = -46; power <= 38; ++power) {
        // With six significant digits, 9.999995 is where rounding turns 9.99999 into 10.0000, so
        // %g moves to the next decimal exponent there.
        for (const double boundary : {1.0, 9.999995}) {
            const auto at = static_cast<float>(boundary * std::pow(10.0, power));
            float up = at, down = at;
            // Values are stored before they are stepped, so the boundary itself goes in twice.
            // Near zero the downward walk simply stays at zero, because nextafter returns its
            // target once it is reached.
            for (int step = 0; step < 64; ++step) {
                values.push_back(up);
                values.push_back(down);
                up = std::nextafter(up, infinity);
                down = std::nextafter(down, 0.0f);
            }
        }
    }
    // The count is taken before the loop because the loop appends to the same vector; testing
    // against the growing size would never end.
    const size_t positive = values.size();
    for (size_t i = 0; i < positive; ++i) {
        values.push_back(-values[i]);
    }
    return values;
}

TEST(NumberFormat, FloatsAtEveryExponentAndDecimalBoundaryMatchPrintfG) {
    for (const float value : floats_at_every_boundary()) {
        const std::string reference = printed("%g", static_cast<double>(value));
        ASSERT_EQ(formatted(nf::general, value), reference)
            << "float bits 0x" << std::hex << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(formatted(nf::general, static_cast<double>(value)), reference)
            << "float bits 0x" << std::hex << std::bit_cast<uint32_t>(value);
    }
}

/// Integers of every length, with the neighbours of each power of ten.
std::vector<uint32_t> integers_of_every_length() {
    // The last two values sit on either side of the signed limit: read as int32_t they are
    // INT32_MIN and INT32_MAX.
    std::vector<uint32_t> values = {UINT32_MAX, UINT32_MAX - 1, 0x80000000u, 0x7FFFFFFFu};
    // The 64-bit counter lets the loop end: after 1000000000 comes 10000000000, which is above
    // UINT32_MAX, whereas 32 bits would wrap it to 1410065408 and carry on.
    for (uint64_t power = 1; power <= UINT32_MAX; power *= 10) {
        // Power 10 gives 7 to 13. For power 1 the start is held at 0, since 1 - 3 would wrap to a
        // huge unsigned number and the loop would add nothing.
        for (uint64_t value = power > 3 ? power - 3 : 0; value <= power + 3; ++value) {
            values.push_back(static_cast<uint32_t>(value));
        }
    }
    return values;
}

TEST(NumberFormat, EveryIntegerBelowTwoMillionAndOfEveryLengthMatchesPrintf) {
    std::vector<uint32_t> values = integers_of_every_length();
    for (uint32_t value = 0; value < 2'000'000; ++value) {
        values.push_back(value);
    }
    for (const uint32_t value : values) {
        ASSERT_EQ(formatted(nf::unsigned_decimal, value), printed("%u", value));
        const auto as_signed = static_cast<int32_t>(value);
        ASSERT_EQ(formatted(nf::decimal, as_signed), printed("%d", as_signed));
        // Zero has no separate negative, and values already negative were printed above. Skipping
        // them also keeps INT32_MIN from being negated, which would overflow.
        if (as_signed > 0) {
            ASSERT_EQ(formatted(nf::decimal, -as_signed), printed("%d", -as_signed));
        }
    }
}

// Arrays are formatted into rooms that leave each conversion 24 bytes: whatever words it stores
// whole must stay inside them.
TEST(NumberFormat, ConversionsStoreNothingBeyondTheirRoom) {
    constexpr size_t room = 24;
    // The assertions return from this lambda only, so after a failure the calling loop goes on to
    // the next value.
    const auto check = [](const auto& write, const std::string& what) {
        char buffer[room + 16];
        // The filler is a character that no number text contains, so a changed byte past the room
        // shows as a difference.
        std::memset(buffer, '#', sizeof buffer);
        const char* end = write(buffer);
        ASSERT_LE(end - buffer, static_cast<ptrdiff_t>(room)) << what;
        // Checking the end pointer is not enough: a conversion may store a whole word that reaches
        // past the end it returns, and only these 16 guard bytes reveal that.
        ASSERT_EQ(std::string(buffer + room, sizeof buffer - room), std::string(16, '#')) << what;
    };
    for (const float value : floats_at_every_boundary()) {
        check([&](char* out) { return nf::general(out, value); }, printed("float %g", value));
        check([&](char* out) { return nf::general(out, static_cast<double>(value)); },
              printed("double %g", value));
    }
    for (const uint32_t value : integers_of_every_length()) {
        check([&](char* out) { return nf::unsigned_decimal(out, value); }, printed("%u", value));
        check([&](char* out) { return nf::decimal(out, static_cast<int32_t>(value)); },
              printed("%d", static_cast<int32_t>(value)));
    }
}

TEST(NumberFormat, RandomDoublesMatchPrintfFixed) {
    std::mt19937_64 bits(7);
    // The range reaches both extremes of the fixed forms: 1e-20 rounds to zero in 16 decimals,
    // with the sign kept for negatives, and values near 1e40 have some 40 digits before the point.
    std::uniform_real_distribution<double> exponent(-20.0, 40.0);
    for (int i = 0; i < 200'000; ++i) {
        const double magnitude = std::pow(10.0, exponent(bits));
        const double value = (bits() & 1) ? -magnitude : magnitude;
        ASSERT_EQ(formatted(nf::fixed16, value), printed("%16.16f", value)) << value;
        ASSERT_EQ(formatted(nf::fixed3, value), printed("%.3f", value)) << value;
        ASSERT_EQ(formatted(nf::general, value), printed("%g", value)) << value;
    }
}

// About three in four random words have ten digits, so short numbers depend on the tests above.
// Each word is read both as signed and as unsigned.
TEST(NumberFormat, RandomIntegersMatchPrintf) {
    std::mt19937 bits(11);
    for (int i = 0; i < 200'000; ++i) {
        const uint32_t word = bits();
        ASSERT_EQ(formatted(nf::decimal, static_cast<int32_t>(word)),
                  printed("%d", static_cast<int32_t>(word)));
        ASSERT_EQ(formatted(nf::unsigned_decimal, word), printed("%u", word));
    }
}

} // namespace
