// How attribute values of the number codes become scene-file text or binary blocks. Texts and
// shader texts depend on the writer's quoting and capture, so the writer encodes those itself.
#pragma once

#include "sceneapi/value_codes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qor::value_encoding {

/// The `index`-th T from `base`, whatever the alignment the caller's value has.
template <typename T> T load(const void* base, size_t index = 0) {
    T value;
    std::memcpy(&value, static_cast<const char*>(base) + index * sizeof(T), sizeof(T));
    return value;
}

/// Appends the text of one value of a number code; false, appending nothing, for other codes.
bool append_scalar(std::string& out, const value_code::description& code, const void* value);

/// Whether an array of the code is written by `format_elements`.
bool has_number_elements(const value_code::description& code);

/// Room that one element of such an array needs, besides the indentation of its line.
size_t max_element_length(const value_code::description& code);

/// A number array's text breaks after element `elements_per_line` (index 8, so its first line holds
/// nine), then after every `elements_per_line` more.
constexpr uint32_t elements_per_line = 8;

/// Elements [first, last) of an array of `count` elements, written at `out`; returns the end.
/// The text of the elements depends only on their index, so any split into ranges gives the same
/// text as one call over the whole array.
char* format_elements(char* out, const value_code::description& code, const void* elements,
                      uint32_t first, uint32_t last, uint32_t count, std::string_view indentation);

/// The tag and item count that start a binary block.
std::array<char, 8> binary_header(char kind, uint32_t items);
size_t binary_item_size(char kind);

} // namespace qor::value_encoding
