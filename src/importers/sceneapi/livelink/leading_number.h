// The decimal numbers that the registry's texts and the renderers' XML answers hold.
#pragma once

#include <algorithm>
#include <climits>
#include <string_view>

namespace qor {

/// The leading decimal number after any blanks, with an optional sign; conversion stops at the
/// first other character, gives 0 when there is no digit and saturates at the ends of int.
template <typename Char> int leading_number(std::basic_string_view<Char> text) {
    auto blank = [](Char c) { return c == Char(' ') || (c >= Char('\t') && c <= Char('\r')); };
    size_t i = 0;
    while (i < text.size() && blank(text[i])) {
        ++i;
    }
    bool negative = i < text.size() && text[i] == Char('-');
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+'))) {
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= Char('0') && text[i] <= Char('9'); ++i) {
        value = std::min<long long>(value * 10 + (text[i] - Char('0')), 1LL + INT_MAX);
    }
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace qor
