// printf's "%g", "%16.16f", "%.3f", "%d" and "%u" written by hand, byte for byte the same.
#include "sceneapi/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(_MSC_VER) && defined(_M_X64)
#include <intrin.h>
#endif

namespace qor::number_format {

namespace {

// Unsigned 128-bit arithmetic: the compiler's own type where it has one, else two 64-bit halves
// (what Microsoft's compiler gets, and what NIMBREL_PORTABLE_ARITHMETIC forces elsewhere).
#if defined(__SIZEOF_INT128__) && !defined(_MSC_VER) && !defined(NIMBREL_PORTABLE_ARITHMETIC)
using uint128 = unsigned __int128;

bool multiply(uint64_t a, uint128 b, uint128& product) {
    return !__builtin_mul_overflow(uint128{a}, b, &product);
}
#else
struct uint128 {
    uint64_t high;
    uint64_t low;

    constexpr uint128(uint64_t value = 0) : high(0), low(value) {}
    constexpr uint128(uint64_t h, uint64_t l) : high(h), low(l) {}

    explicit constexpr operator uint32_t() const { return static_cast<uint32_t>(low); }

    friend constexpr bool operator==(const uint128& a, const uint128& b) {
        return a.high == b.high && a.low == b.low;
    }
    friend constexpr bool operator<(const uint128& a, const uint128& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
    friend constexpr bool operator>(const uint128& a, const uint128& b) { return b < a; }
    friend constexpr bool operator>=(const uint128& a, const uint128& b) { return !(a < b); }
    friend constexpr uint128 operator+(const uint128& a, const uint128& b) {
        const uint64_t low_sum = a.low + b.low;
        return {a.high + b.high + (low_sum < a.low ? 1 : 0), low_sum};
    }
    friend constexpr uint128 operator-(const uint128& a, const uint128& b) {
        return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
    }
    /// 0 <= shift < 128
    friend constexpr uint128 operator<<(const uint128& a, int shift) {
        if (shift == 0) {
            return a;
        }
        if (shift >= 64) {
            return {a.low << (shift - 64), 0};
        }
        return {(a.high << shift) | (a.low >> (64 - shift)), a.low << shift};
    }
    /// 0 <= shift < 128
    friend constexpr uint128 operator>>(const uint128& a, int shift) {
        if (shift == 0) {
            return a;
        }
        if (shift >= 64) {
            return {0, a.high >> (shift - 64)};
        }
        return {a.high >> shift, (a.low >> shift) | (a.high << (64 - shift))};
    }
};

/// The full product of two 64-bit numbers.
uint128 product_of(uint64_t a, uint64_t b) {
#if defined(_MSC_VER) && defined(_M_X64)
    uint64_t high;
    const uint64_t low = _umul128(a, b, &high);
    return {high, low};
#else
    const uint64_t a_low = a & 0xFFFFFFFF, a_high = a >> 32;
    const uint64_t b_low = b & 0xFFFFFFFF, b_high = b >> 32;
    const uint64_t low_low = a_low * b_low;
    const uint64_t high_low = a_high * b_low;
    const uint64_t low_high = a_low * b_high;
    const uint64_t high_high = a_high * b_high;
    const uint64_t middle = (low_low >> 32) + (high_low & 0xFFFFFFFF) + (low_high & 0xFFFFFFFF);
    return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
            (middle << 32) | (low_low & 0xFFFFFFFF)};
#endif
}

bool multiply(uint64_t a, const uint128& b, uint128& product) {
    const uint128 low = product_of(a, b.low);
    const uint128 high = product_of(a, b.high);
    product = {low.high + high.low, low.low};
    return high.high == 0 && product.high >= low.high;
}
#endif

bool multiply(uint64_t a, uint64_t b, uint64_t& product) {
    // Exact whenever the operands' widths add up to 64 bits at most; the wide type takes the rest.
    if (std::bit_width(a) + std::bit_width(b) > 64) {
        return false;
    }
    product = a * b;
    return true;
}

/// A finite value as "%.5e" sees it: six significant digits and the decimal exponent.
struct Scientific {
    bool negative;
    uint32_t digits; // 100000 to 999999, or 0 for zero
    int exponent;
};

constexpr uint32_t six_digits_low = 100000;
constexpr uint32_t six_digits_high = 1000000;

template <typename T> constexpr int powers_of_five_count = sizeof(T) == 8 ? 28 : 56;

/// 5^0 up to the largest power of five below 2^(8 * sizeof(T)).
template <typename T> constexpr std::array<T, powers_of_five_count<T>> powers_of_five_table() {
    std::array<T, powers_of_five_count<T>> table{};
    T power = 1;
    for (T& entry : table) {
        entry = power;
        power = (power << 2) + power;
    }
    return table;
}

template <typename T> constexpr auto powers_of_five = powers_of_five_table<T>();
template <typename T> constexpr int bits_of = static_cast<int>(8 * sizeof(T));

enum class Rounding { done, larger_exponent, unavailable };

/// round(m * 2^e * 10^k) for k = 5 - exponent, in integers of type T. `unavailable` when the exact
/// product does not fit T.
template <typename T>
Rounding round_to_six_digits(uint64_t m, int e, int exponent, Scientific& out) {
    const int k = 5 - exponent;
    if (k < 0 || k >= powers_of_five_count<T>) {
        return Rounding::unavailable;
    }
    T scaled;
    if (!multiply(m, powers_of_five<T>[static_cast<size_t>(k)], scaled)) {
        return Rounding::unavailable;
    }
    const int shift = e + k; // scaled * 2^shift == value * 10^k
    T whole;
    bool above_half = false;
    bool half = false;
    if (shift >= 0) {
        if (shift > 20 || scaled >= (T{1} << (bits_of<T> - 21))) {
            return Rounding::unavailable;
        }
        whole = scaled << shift;
    } else {
        const int right = -shift;
        if (right >= bits_of<T>) {
            return Rounding::unavailable;
        }
        whole = scaled >> right;
        const T rest = scaled - (whole << right);
        const T midpoint = T{1} << (right - 1);
        above_half = rest > midpoint;
        half = rest == midpoint;
    }
    if (whole >= T{six_digits_high}) {
        return Rounding::larger_exponent;
    }
    if (whole < T{six_digits_low}) {
        return Rounding::unavailable;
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
    return Rounding::done;
}

/// The exact six-digit rounding of m * 2^e (m odd), done in integers: in 64 bits for every float
/// of ordinary magnitude, in 128 bits down to where m * 5^k no longer fits; false outside.
bool scientific_exactly(uint64_t m, int e, Scientific& out) {
    const int binary_exponent = e + static_cast<int>(std::bit_width(m)) - 1;
    // floor(binary_exponent * log10(2)): never above the decimal exponent, at most one below.
    const int estimate = (binary_exponent * 78913) >> 18;
    for (int exponent = estimate; exponent <= estimate + 1; ++exponent) {
        Rounding rounding = round_to_six_digits<uint64_t>(m, e, exponent, out);
        if (rounding == Rounding::unavailable) {
            rounding = round_to_six_digits<uint128>(m, e, exponent, out);
        }
        if (rounding != Rounding::larger_exponent) {
            return rounding == Rounding::done;
        }
    }
    return false;
}

/// A finite value as m * 2^e with m odd, or m = 0 for zero.
struct Binary {
    bool negative;
    uint64_t m;
    int e;
};

template <typename Float> Binary binary_of(Float value) {
    using Bits = std::conditional_t<sizeof(Float) == 8, uint64_t, uint32_t>;
    constexpr int fraction_bits = std::numeric_limits<Float>::digits - 1;
    constexpr int exponent_mask = 2 * std::numeric_limits<Float>::max_exponent - 1;
    constexpr int bias = std::numeric_limits<Float>::max_exponent - 1 + fraction_bits;
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> fraction_bits) & exponent_mask);
    Binary b{(bits >> (8 * sizeof(Bits) - 1)) != 0, bits & ((Bits{1} << fraction_bits) - 1),
             1 - bias};
    if (biased != 0) {
        b.m |= uint64_t{1} << fraction_bits;
        b.e = biased - bias;
    }
    if (b.m != 0) {
        const int zeros = std::countr_zero(b.m);
        b.m >>= zeros;
        b.e += zeros;
    }
    return b;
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
    const Binary b = binary_of(value);
    Scientific result{b.negative, 0, 0};
    if (b.m == 0 || scientific_exactly(b.m, b.e, result)) {
        return result;
    }
    return scientific_by_library(value);
}

} // namespace

// The digits come from exact integer arithmetic where it fits (every float of ordinary
// magnitude), else from the library's scientific conversion.
char* general(char* out, double value) {
    if (!std::isfinite(value)) {
        return std::to_chars(out, out + max_length, value, std::chars_format::general).ptr;
    }
    const Scientific s = scientific(value);
    if (s.digits == 0) {
        *out = '-';
        out += s.negative;
        *out = '0';
        return out + 1;
    }
    return detail::write_six_digits(out, s.negative, s.digits, s.exponent);
}

namespace detail {

char* write_scientific(char* out, uint64_t chars, int kept, int exponent) {
    *out++ = static_cast<char>(chars & 0xFF);
    if (kept > 1) {
        *out++ = '.';
        store(out, chars >> 8);
        out += kept - 1;
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
    }
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

char* general_of_rare_float(char* out, float value) {
    return general(out, static_cast<double>(value));
}

} // namespace detail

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
