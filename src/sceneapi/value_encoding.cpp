// Number values formatted as the scene file writes them: elements, lines, matrices, binary blocks.
#include "sceneapi/value_encoding.h"
#include "sceneapi/number_format.h"

#include <algorithm>
#include <cstring>

namespace qor::value_encoding {
namespace {

using value_code::description;
using value_code::element_kind;
using value_code::text_form;

// Strictly inside this range a float keeps its text; outside (and NaN) it is written as -1.
constexpr double float_limit = 3.4028234663852886e+38;
// Room for one "%g" or "%d", which may store whole words up to 24 bytes past its start.
constexpr size_t general_length = 24;
// The longest clamped value has a sign, 39 digits, the point and 16 decimals, 57 characters in
// all.
constexpr size_t fixed16_of_float_length = 64;

// NaN fails the comparison and so ends as -1 without a test of its own, as do the infinities and
// the limit itself.
double in_float_range(double value) {
    return value > -float_limit && value < float_limit ? value : -1.0;
}

float in_float_range(float value) {
    return value > -float_limit && value < float_limit ? value : -1.0f;
}

char* format_number(char* out, float value) {
    return number_format::general(out, value);
}

char* format_number(char* out, double value) {
    return number_format::general(out, value);
}

char* format_number(char* out, int32_t value) {
    return number_format::decimal(out, value);
}

char* copy(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

/// Elements in lines as `elements_per_line` says; `element` writes one at `out`. The separators
/// and line breaks are decided per line, not per element.
template <typename Element>
char* format_lines(char* out, const description& code, const void* elements, uint32_t first,
                   uint32_t last, uint32_t count, std::string_view indentation, Element element) {
    const char* at = static_cast<const char*>(elements) + size_t{first} * code.bytes;
    for (uint32_t i = first; i < last;) {
        // The index of the element that ends the line holding element i.
        const uint32_t line_last =
            i == 0 ? elements_per_line
                   : (i + elements_per_line - 1) / elements_per_line * elements_per_line;
        const uint32_t end = std::min(line_last + 1, last);
        for (; i < end; ++i, at += code.bytes) {
            out = element(out, at);
            *out++ = ',';
        }
        if (end == count) {
            out[-1] = ' ';
        }
        if (end == line_last + 1) {
            *out++ = '\n';
            out = copy(out, indentation);
        }
    }
    return out;
}

/// The components of one element of `Number`s, separated by single spaces.
template <typename Number, int components> char* format_element(char* out, const char* element) {
    for (int i = 0; i < components; ++i) {
        if (i > 0) {
            *out++ = ' ';
        }
        out = format_number(out, load<Number>(element, static_cast<size_t>(i)));
    }
    return out;
}

// The writers below are compiled for each kind and count of components.
static_assert(std::all_of(std::begin(value_code::descriptions), std::end(value_code::descriptions),
                          [](const description& code) {
                              return (code.scalar != text_form::numbers &&
                                      code.elements != text_form::numbers) ||
                                     (code.components >= 1 && code.components <= 4);
                          }));

template <typename Number, typename Use> char* with_components(int components, Use use) {
    switch (components) {
    case 1:
        return use(
            [](char* out, const char* element) { return format_element<Number, 1>(out, element); });
    case 2:
        return use(
            [](char* out, const char* element) { return format_element<Number, 2>(out, element); });
    case 3:
        return use(
            [](char* out, const char* element) { return format_element<Number, 3>(out, element); });
    default:
        return use(
            [](char* out, const char* element) { return format_element<Number, 4>(out, element); });
    }
}

/// Calls `use` with the writer of one element of the code's numbers ("%g", floats widened, or
/// "%d"), and returns what it returns.
template <typename Use> char* with_element_writer(const description& code, Use use) {
    switch (code.kind) {
    case element_kind::float32:
        return with_components<float>(code.components, use);
    case element_kind::float64:
        return with_components<double>(code.components, use);
    default:
        return with_components<int32_t>(code.components, use);
    }
}

/// One matrix per line, each value unrounded and followed by a space.
char* format_matrix_rows(char* out, const void* elements, uint32_t first, uint32_t last,
                         uint32_t count, std::string_view indentation) {
    for (uint32_t i = first; i < last; ++i) {
        // Each row brings its own indentation, whereas format_lines writes it after a break and
        // leaves the first line's to the caller.
        out = copy(out, indentation);
        for (size_t k = 0; k < 16; ++k) {
            out = number_format::general(out, load<double>(elements, 16 * size_t{i} + k));
            *out++ = ' ';
        }
        out = copy(out, i + 1 < count ? ",\n" : "\n");
    }
    return out;
}

} // namespace

bool append_scalar(std::string& out, const description& code, const void* value) {
    char text[16 * number_format::max_length];
    char* end = text;
    switch (code.scalar) {
    case text_form::numbers:
        end = with_element_writer(
            code, [&](auto element) { return element(text, static_cast<const char*>(value)); });
        break;
    case text_form::clamped_float:
        end = number_format::general(text, in_float_range(load<float>(value)));
        break;
    case text_form::fixed16:
        end = number_format::fixed16(text, load<double>(value));
        break;
    case text_form::on_off:
        out += load<int32_t>(value) != 0 ? "on" : "off";
        return true;
    case text_form::rounded_matrix:
        for (size_t i = 0; i < 16; ++i) {
            if (i > 0) {
                *end++ = ' ';
            }
            end = number_format::general(end, static_cast<float>(load<double>(value, i)));
        }
        break;
    default:
        return false;
    }
    out.append(text, end);
    return true;
}

bool has_number_elements(const description& code) {
    return code.elements != text_form::nothing && code.elements != text_form::quoted;
}

// For float3 this is 3 * 17 + 2 = 53, for double1 64 + 2 = 66 and for a matrix 16 * 17 + 2 = 274.
// The added 2 covers the comma or space and the line break.
size_t max_element_length(const description& code) {
    switch (code.elements) {
    case text_form::clamped_fixed16:
        return fixed16_of_float_length + 2;
    case text_form::matrix_rows:
        return 16 * (general_length + 1) + 2;
    default:
        return static_cast<size_t>(std::max(code.components, 1)) * (general_length + 1) + 2;
    }
}

char* format_elements(char* out, const description& code, const void* elements, uint32_t first,
                      uint32_t last, uint32_t count, std::string_view indentation) {
    switch (code.elements) {
    case text_form::numbers:
        return with_element_writer(code, [&](auto element) {
            return format_lines(out, code, elements, first, last, count, indentation, element);
        });
    case text_form::clamped_float:
        return format_lines(out, code, elements, first, last, count, indentation,
                            [](char* at, const char* element) {
                                return number_format::general(at,
                                                              in_float_range(load<float>(element)));
                            });
    case text_form::clamped_fixed16:
        return format_lines(out, code, elements, first, last, count, indentation,
                            [](char* at, const char* element) {
                                return number_format::fixed16(
                                    at, in_float_range(load<double>(element)));
                            });
    case text_form::one_zero:
        return format_lines(out, code, elements, first, last, count, indentation,
                            [](char* at, const char* element) {
                                *at = load<int32_t>(element) != 0 ? '1' : '0';
                                return at + 1;
                            });
    case text_form::matrix_rows:
        return format_matrix_rows(out, elements, first, last, count, indentation);
    default:
        return out;
    }
}

std::array<char, 8> binary_header(char kind, uint32_t items) {
    std::array<char, 8> header{0x01, 0x02, 0x03, kind};
    // Bytes 4 to 7 take the count in the machine's own byte order: 3 items become 03 00 00 00 on a
    // little-endian one.
    std::memcpy(header.data() + 4, &items, sizeof items);
    return header;
}

// Kind 'r' has 8-byte items and the other kinds 4-byte ones, so a float3 fills three items.
size_t binary_item_size(char kind) {
    return kind == 'r' ? sizeof(double) : sizeof(uint32_t);
}

} // namespace qor::value_encoding
