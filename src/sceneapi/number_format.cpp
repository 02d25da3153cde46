#include "sceneapi/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qor::number_format {

namespace {

using uint128 = unsigned __int128;

/// A finite value as "%.5e" sees it: six significant digits and the decimal exponent.
struct Scientific {
    bool negative;
    uint32_t digits; // 100000 to 999999, or 0 for zero
    int exponent;
};

constexpr uint32_t six_digits_low = 100000;
constexpr uint32_t six_digits_high = 1000000;

uint128 power_of_five(int k) {
    uint128 power = 1;
    for (int i = 0; i < k; ++i) {
        power *= 5;
    }
    return power;
}

const uint128* powers_of_five() {
    // 5^55 is the largest power of five below 2^128.
    static const auto table = [] {
        struct Table {
            uint128 values[56];
        } t{};
        for (int k = 0; k < 56; ++k) {
            t.values[k] = power_of_five(k);
        }
        return t;
    }();
    return table.values;
}

/// The exact six-digit rounding of m * 2^e (m odd), done in 128-bit integers: round(m * 2^e * 10^k)
/// for k = 5 - exponent. Covers values below 10^6 down to where m * 5^k no longer fits; false
/// outside that range.
bool scientific_exactly(uint64_t m, int e, Scientific& out) {
    const int binary_exponent = e + 63 - __builtin_clzll(m);
    // floor(binary_exponent * log10(2)): never above the decimal exponent, at most one below.
    int exponent = (binary_exponent * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int k = 5 - exponent;
        if (k < 0 || k > 55) {
            return false;
        }
        uint128 scaled;
        if (__builtin_mul_overflow(uint128{m}, powers_of_five()[k], &scaled)) {
            return false;
        }
        const int shift = e + k; // scaled * 2^shift == value * 10^k
        uint128 whole;
        bool above_half = false;
        bool half = false;
        if (shift >= 0) {
            if (shift > 20) {
                return false;
            }
            whole = scaled << shift;
        } else {
            const int right = -shift;
            if (right > 127) {
                return false;
            }
            whole = scaled >> right;
            const uint128 rest = scaled & ((uint128{1} << right) - 1);
            const uint128 midpoint = uint128{1} << (right - 1);
            above_half = rest > midpoint;
            half = rest == midpoint;
        }
        if (whole >= six_digits_high) {
            continue;
        }
        if (whole < six_digits_low) {
            return false;
        }
        auto digits = static_cast<uint32_t>(whole);
        if (above_half || (half && (digits & 1))) {
            ++digits;
        }
        if (digits == six_digits_high) {
            digits = six_digits_low;
            ++exponent;
        }
        out.digits = digits;
        out.exponent = exponent;
        return true;
    }
    return false;
}

Scientific scientific_by_library(double value) {
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 5).ptr;
    const char* p = text;
    Scientific result{*p == '-', 0, 0};
    if (result.negative) {
        ++p;
    }
    // "d.ddddde+XX"
    result.digits = static_cast<uint32_t>(p[0] - '0');
    for (int i = 2; i < 7; ++i) {
        result.digits = result.digits * 10 + static_cast<uint32_t>(p[i] - '0');
    }
    const char* exponent = p + 8;
    std::from_chars(exponent + (*exponent == '+' ? 1 : 0), end, result.exponent);
    return result;
}

Scientific scientific(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= uint64_t{1} << 52;
        e = biased - 1075;
    }
    if (m == 0) {
        return {negative, 0, 0};
    }
    const int zeros = __builtin_ctzll(m);
    m >>= zeros;
    e += zeros;
    Scientific result{negative, 0, 0};
    if (scientific_exactly(m, e, result)) {
        return result;
    }
    return scientific_by_library(value);
}

} // namespace

// "%g" keeps the digits of "%.5e" and only chooses where the point goes. The digits come from
// exact integer arithmetic where it fits (every float of ordinary magnitude), else from the
// library's scientific conversion.
char* general(char* out, double value) {
    if (!std::isfinite(value)) {
        return std::to_chars(out, out + max_length, value, std::chars_format::general).ptr;
    }
    const Scientific s = scientific(value);
    if (s.negative) {
        *out++ = '-';
    }
    if (s.digits == 0) {
        *out++ = '0';
        return out;
    }
    char significant[6];
    uint32_t rest = s.digits;
    for (int i = 5; i >= 0; --i) {
        significant[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    int kept = 6;
    while (kept > 1 && significant[kept - 1] == '0') {
        --kept;
    }
    const int exponent = s.exponent;
    if (exponent < -4 || exponent >= 6) {
        *out++ = significant[0];
        if (kept > 1) {
            *out++ = '.';
            out = std::copy(significant + 1, significant + kept, out);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            *out++ = '0';
        }
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy(significant, significant + kept, out);
    }
    out = std::copy(significant, significant + exponent + 1, out);
    if (kept > exponent + 1) {
        *out++ = '.';
        out = std::copy(significant + exponent + 1, significant + kept, out);
    }
    return out;
}

char* decimal(char* out, int32_t value) {
    return std::to_chars(out, out + max_length, value).ptr;
}

char* unsigned_decimal(char* out, uint32_t value) {
    return std::to_chars(out, out + max_length, value).ptr;
}

char* fixed16(char* out, double value) {
    char* end = std::to_chars(out, out + max_length, value, std::chars_format::fixed, 16).ptr;
    // Only "inf" and "nan" are shorter than the field width: printf right-aligns them.
    constexpr ptrdiff_t width = 16;
    const ptrdiff_t length = end - out;
    if (length < width) {
        std::memmove(out + (width - length), out, static_cast<size_t>(length));
        std::memset(out, ' ', static_cast<size_t>(width - length));
        end = out + width;
    }
    return end;
}

char* fixed3(char* out, double value) {
    return std::to_chars(out, out + max_length, value, std::chars_format::fixed, 3).ptr;
}

} // namespace qor::number_format
