// The number conversions of the scene file, byte for byte those of the C library's printf in the
// "C" locale, whatever the process's locale, without its per-call cost. Each writes at `out` and
// returns the end of what it wrote. The float and integer conversions are inline, since arrays
// call them once per value: each may store whole words up to 24 bytes past `out`, beyond the end
// it returns.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qor::number_format {

/// Room that any single conversion needs (a double in "%16.16f" takes up to 327 characters).
constexpr size_t max_length = 352;

/// "%g": six significant digits, trailing zeros dropped.
char* general(char* out, double value);
/// "%g" of the float widened to double, without widening it.
inline char* general(char* out, float value);
/// "%d"
inline char* decimal(char* out, int32_t value);
/// "%u"
inline char* unsigned_decimal(char* out, uint32_t value);
/// "%16.16f"
char* fixed16(char* out, double value);
/// "%.3f"
char* fixed3(char* out, double value);

namespace detail {

// Digits travel as words whose lowest byte is the first character.
static_assert(std::endian::native == std::endian::little);

inline void store(char* out, uint64_t chars) {
    std::memcpy(out, &chars, sizeof chars);
}

/// For each n below 1000: its three digits, leading zeros included, as characters in the low
/// three bytes; in the high byte, the digits without leading zeros (1 for 0) in bits 0 and 1, the
/// digits without trailing zeros (0 for 0) in bits 2 and 3, and in bits 4 to 6 the same plus 3
/// unless 0: the digits kept of six whose second triple it is.
inline constexpr std::array<uint32_t, 1000> digit_triples = [] {
    std::array<uint32_t, 1000> triples{};
    for (uint32_t n = 0; n < 1000; ++n) {
        const uint32_t significant = n >= 100 ? 3 : n >= 10 ? 2 : 1;
        const uint32_t kept = n == 0 ? 0 : n % 100 == 0 ? 1 : n % 10 == 0 ? 2 : 3;
        triples[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16 |
                     significant << 24 | kept << 26 | (kept != 0 ? kept + 3 : 0) << 28;
    }
    return triples;
}();

constexpr uint32_t triple_chars = 0xFFFFFF;

/// "%.5e"'s "d.ddddde-dd" for exponents "%g" writes so: below -4 or from 6 on.
char* write_scientific(char* out, uint64_t chars, int kept, int exponent);

/// "%g" of `digits` (100000 to 999999, the six significant digits) times 10^(exponent - 5).
inline char* write_six_digits(char* out, bool negative, uint32_t digits, int exponent) {
    *out = '-';
    out += negative;
    const uint32_t first = digit_triples[digits / 1000];
    const uint32_t second = digit_triples[digits % 1000];
    const uint64_t chars = (first & triple_chars) | uint64_t{second & triple_chars} << 24;
    // Trailing zeros are dropped. The first triple keeps 1 to 3 digits, its first digit never
    // being 0; the second, as the last of six, keeps none or 4 to 6: the larger is what six keep.
    const int kept = static_cast<int>(std::max((first >> 26) & 3, second >> 28));
    if (exponent < -4 || exponent >= 6) [[unlikely]] {
        return write_scientific(out, chars, kept, exponent);
    }
    // Below 1 the digits follow "0." and zeros; from 1 on the point goes after exponent + 1 of
    // them, and only when a kept digit follows. The same stores serve both, without a branch:
    // below 1 the point lands after the sixth digit, past what is kept.
    std::memcpy(out, "0.000000", 8);
    const bool below_one = exponent < 0;
    char* text = out + (below_one ? 1 - exponent : 0);
    const int point = below_one ? 6 : exponent + 1;
    store(text, chars);
    text[point] = '.';
    store(text + point + 1, chars >> (8 * point));
    return text + (below_one ? kept : kept > point ? kept + 1 : point);
}

/// "%g" of a float outside the fast path: zero, subnormal, NaN, infinite, or of a magnitude
/// whose six digits need more than 64 bits.
char* general_of_rare_float(char* out, float value);

/// A float m * 2^(biased - 150) of a 24-bit m as six digits: round(m * 5^k / 2^right), half to
/// even, with the decimal exponent of the digits.
struct Scale {
    uint64_t power;      ///< 5^k
    uint64_t half_below; ///< 2^(right - 1) - 1
    int right;
    int exponent;
};

/// The biased exponents whose six digits fit 64 bits: m * 5^k for k from 1 to 16, floats from
/// about 1e-11 to 1e5.
constexpr int first_fast_exponent = [] {
    int biased = 1;
    while (5 - (((biased - 127) * 78913) >> 18) > 16) {
        ++biased;
    }
    return biased;
}();
constexpr int fast_exponents = [] {
    int biased = first_fast_exponent;
    while (5 - (((biased - 127) * 78913) >> 18) >= 1) {
        ++biased;
    }
    return biased - first_fast_exponent;
}();

constexpr Scale scale_of(int biased, int k) {
    uint64_t power = 1;
    for (int i = 0; i < k; ++i) {
        power *= 5;
    }
    const int right = 150 - biased - k;
    return {power, (uint64_t{1} << (right - 1)) - 1, right, 5 - k};
}

/// Two scales for each biased exponent of the fast path: the first for m below its threshold,
/// the second (one decimal digit less) for m from it on, where the first would give seven digits.
struct FastScales {
    std::array<uint32_t, fast_exponents> thresholds;
    std::array<Scale, 2 * fast_exponents> scales;
};

inline constexpr FastScales fast_scales = [] {
    FastScales table{};
    for (int i = 0; i < fast_exponents; ++i) {
        const int biased = first_fast_exponent + i;
        // floor((biased - 127) * log10(2)), exact over every exponent a float has: the decimal
        // exponent, or one below it.
        const int k = 5 - (((biased - 127) * 78913) >> 18);
        const Scale first = scale_of(biased, k);
        // The least m whose first scale holds seven digits.
        uint64_t low = 0x800000, high = 0x1000000;
        while (low < high) {
            const uint64_t m = (low + high) / 2;
            if (((m * first.power) >> first.right) >= 1000000) {
                high = m;
            } else {
                low = m + 1;
            }
        }
        const auto at = static_cast<size_t>(i);
        table.thresholds[at] = static_cast<uint32_t>(low);
        table.scales[2 * at] = first;
        table.scales[2 * at + 1] = scale_of(biased, k - 1);
    }
    return table;
}();

} // namespace detail

inline char* general(char* out, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const auto index =
        static_cast<size_t>(static_cast<int>((bits >> 23) & 0xFF) - detail::first_fast_exponent);
    if (index >= detail::fast_scales.thresholds.size()) [[unlikely]] {
        return detail::general_of_rare_float(out, value);
    }
    const uint64_t m = (bits & 0x7FFFFF) | 0x800000;
    const detail::Scale& scale =
        detail::fast_scales.scales[2 * index + (m >= detail::fast_scales.thresholds[index])];
    const uint64_t scaled = m * scale.power;
    auto digits = static_cast<uint32_t>(
        (scaled + scale.half_below + ((scaled >> scale.right) & 1)) >> scale.right);
    int exponent = scale.exponent;
    if (digits == 1000000) [[unlikely]] {
        digits = 100000;
        ++exponent;
    }
    return detail::write_six_digits(out, (bits >> 31) != 0, digits, exponent);
}

namespace detail {

/// A number below a million: two triples, the first cut after its leading zeros.
inline char* below_million(char* out, uint32_t value) {
    const uint32_t high = value / 1000;
    const uint32_t low = digit_triples[value % 1000];
    const uint32_t lead = high != 0 ? digit_triples[high] : low;
    const auto lead_length = static_cast<int>((lead >> 24) & 3);
    const uint64_t rest = high != 0 ? uint64_t{low & triple_chars} << (8 * lead_length) : 0;
    store(out, (lead & triple_chars) >> (24 - 8 * lead_length) | rest);
    return out + lead_length + (high != 0 ? 3 : 0);
}

} // namespace detail

inline char* unsigned_decimal(char* out, uint32_t value) {
    if (value < 1000000) [[likely]] {
        return detail::below_million(out, value);
    }
    // The millions (4294 at most) first, then six digits in full.
    const uint32_t six = value % 1000000;
    out = detail::below_million(out, value / 1000000);
    detail::store(out,
                  (detail::digit_triples[six / 1000] & detail::triple_chars) |
                      uint64_t{detail::digit_triples[six % 1000] & detail::triple_chars} << 24);
    return out + 6;
}

inline char* decimal(char* out, int32_t value) {
    *out = '-';
    out += value < 0;
    const auto magnitude = static_cast<uint32_t>(value);
    return unsigned_decimal(out, value < 0 ? 0u - magnitude : magnitude);
}

} // namespace qor::number_format
