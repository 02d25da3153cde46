#include "sceneapi/number_format.h"

#include <charconv>
#include <cstring>

namespace qor::number_format {

char* general(char* out, double value) {
    return std::to_chars(out, out + max_length, value, std::chars_format::general, 6).ptr;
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
