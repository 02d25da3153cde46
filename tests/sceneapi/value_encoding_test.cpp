// The text of number arrays: each element as printf writes it, nine on the first line and eight on
// each after, the same whether the array is formatted in one call or in ranges.
#include "sceneapi/value_codes.h"
#include "sceneapi/value_encoding.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

namespace vc = qor::value_code;
namespace ve = qor::value_encoding;

// The value passes through printf's variable arguments, so its type must match the format: double
// for %g and %f, int for %d. The longest text here is a clamped double near -3.4e38 with sixteen
// decimals, 57 characters, well within the buffer.
std::string printed(const char* format, auto value) {
    char out[512];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

// Both comparisons are strict and false for a NaN, so FLT_MAX, -FLT_MAX, the infinities and NaN
// become -1, while 3.0e38 passes unchanged. The float limits hold for doubles too: 1e39 becomes
// -1.
double clamped(double value) {
    return value > -FLT_MAX && value < FLT_MAX ? value : -1.0;
}

/// One element's text as printf writes it, made without the encoder.
std::string reference_element(const vc::description& code, const char* element) {
    const auto number = [&](int i) {
        switch (code.kind) {
        case vc::element_kind::float32:
            return printed("%g", static_cast<double>(ve::load<float>(element, i)));
        case vc::element_kind::float64:
            return printed("%g", ve::load<double>(element, i));
        default:
            return printed("%d", ve::load<int32_t>(element, i));
        }
    };
    // The components of one element are joined by single blanks, as in "1 2 3"; the commas between
    // whole elements come from reference_text.
    switch (code.elements) {
    case vc::text_form::numbers: {
        std::string text = number(0);
        for (int i = 1; i < code.components; ++i) {
            text += ' ' + number(i);
        }
        return text;
    }
    case vc::text_form::clamped_float:
        return printed("%g", clamped(ve::load<float>(element)));
    case vc::text_form::clamped_fixed16:
        return printed("%16.16f", clamped(ve::load<double>(element)));
    default:
        return ve::load<int32_t>(element) != 0 ? "1" : "0";
    }
}

std::string reference_text(const vc::description& code, const std::vector<char>& elements,
                           uint32_t count, const std::string& indentation) {
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        text += reference_element(code, elements.data() + i * code.bytes);
        text += i + 1 < count ? ',' : ' ';
        // The index counts from the start of the array, so with eight per line the breaks follow
        // indices 8, 16 and 24. A break comes even behind the last element: nine elements end in a
        // blank, a line feed and the indentation.
        if (i != 0 && i % ve::elements_per_line == 0) {
            text += '\n' + indentation;
        }
    }
    return text;
}

/// Numbers of every magnitude, ordinary geometry, zeros, and for the clamped forms the values
/// they replace.
std::vector<char> random_elements(const vc::description& code, uint32_t count,
                                  std::mt19937_64& random) {
    std::vector<char> bytes(count * code.bytes);
    // Counts single numbers, not elements, so a three-float element gets three independent draws.
    const size_t numbers = bytes.size() / (code.kind == vc::element_kind::float64 ? 8 : 4);
    std::uniform_real_distribution<double> ordinary(-1000.0, 1000.0);
    for (size_t i = 0; i < numbers; ++i) {
        const uint64_t word = random();
        // The low three bits pick the kind of value: 0 gives zero, 1 the bits of a float taken
        // from the upper half of the word, 2 an ordinary number times a million. For integers, 3
        // takes the upper half of the word as it is.
        const int choice = static_cast<int>(word % 8);
        double value = ordinary(random);
        if (choice == 0) {
            value = 0.0;
        } else if (choice == 1) {
            value = static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(word >> 32)));
            // Only the clamped forms define the text of what is not a number.
            if (!std::isfinite(value) && code.elements == vc::text_form::numbers) {
                value = 0.0;
            }
        } else if (choice == 2) {
            value *= 1e6;
        }
        switch (code.kind) {
        case vc::element_kind::float32: {
            const auto f = static_cast<float>(value);
            std::memcpy(bytes.data() + 4 * i, &f, 4);
            break;
        }
        case vc::element_kind::float64:
            std::memcpy(bytes.data() + 8 * i, &value, 8);
            break;
        default: {
            const auto n = choice == 3 ? static_cast<int32_t>(word >> 32)
                                       : static_cast<int32_t>(value * (word & 0xF));
            std::memcpy(bytes.data() + 4 * i, &n, 4);
        }
        }
    }
    return bytes;
}

struct ArrayCase {
    const char* label;
    int code;
};

class NumberArrayText : public testing::TestWithParam<ArrayCase> {};

// Against printf over generated arrays of many lengths, in one call and in random ranges.
TEST_P(NumberArrayText, MatchesPrintfInLinesWhateverTheRanges) {
    const vc::description& code = *vc::describe(GetParam().code);
    ASSERT_TRUE(ve::has_number_elements(code));
    // The first twenty seeds give the counts 1 to 20, which cross the breaks behind the ninth and
    // the seventeenth element; the others draw up to 2999. The indentation cycles through 4, 8 and
    // 0 blanks.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 random(seed);
        const uint32_t count = seed <= 20 ? seed : static_cast<uint32_t>(random() % 3000);
        const std::string indentation(seed % 3 * 4, ' ');
        const std::vector<char> elements = random_elements(code, count, random);
        const std::string expected = reference_text(code, elements, count, indentation);
        // Allows for an indentation per element, more than the breaks need. The extra byte keeps
        // the buffer non-empty when the drawn count is zero.
        std::vector<char> text(count * (ve::max_element_length(code) + indentation.size()) + 1);
        const auto formatted = [&](bool whole) {
            char* end = text.data();
            for (uint32_t first = 0; first < count;) {
                const auto last =
                    whole ? count
                          : std::min(count, first + 1 + static_cast<uint32_t>(random() % 20));
                // The positions refer to the whole array and count is its full length, so
                // separators and breaks fall in the same places wherever a range starts. The
                // returned end is where the next range continues.
                end = ve::format_elements(end, code, elements.data(), first, last, count,
                                          indentation);
                first = last;
            }
            return std::string(text.data(), end);
        };
        ASSERT_EQ(formatted(true), expected) << "seed " << seed << ", one range";
        ASSERT_EQ(formatted(false), expected) << "seed " << seed << ", ranges of up to 20";
    }
}

const ArrayCase array_cases[] = {
    {"three floats", vc::float3},     {"four floats", vc::float4},    {"clamped float", vc::float1},
    {"clamped double", vc::double1},  {"three doubles", vc::double3}, {"int", vc::int1},
    {"int, second code", vc::int1_b}, {"boolean", vc::boolean},
};
INSTANTIATE_TEST_SUITE_P(ValueEncoding, NumberArrayText, testing::ValuesIn(array_cases),
                         nimbrel_test::LabelName());

} // namespace
