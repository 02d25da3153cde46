// UTF-8 to UTF-16 and back, replacing what is invalid or, for file names, refusing it.
#include "platform/unicode.h"

#include <cstdint>
#include <type_traits>

namespace platform {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// Decodes the code point at `text[i]` and advances `i`; an invalid sequence yields U+FFFD and
/// consumes only its first byte, so the next valid character is still found.
char32_t decode_utf8(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length;
    char32_t code;
    char32_t smallest;
    // The lead byte's high bits give the length and its low bits begin the code. `smallest` is the
    // first code point that needs this length, kept for refusing overlong forms below.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        ++i;
        return replacement;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (i + length > text.size()) {
        ++i;
        return replacement;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!is_continuation(byte)) {
            ++i;
            return replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC, the
        // euro sign.
        code = (code << 6) | (byte & 0x3F);
    }
    // Refuses overlong forms such as C0 80 for zero, values past the end of Unicode, and
    // surrogates, which UTF-8 may not encode.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += length;
    return code;
}

// Nothing is checked here: the caller must already have replaced surrogates and values above
// 0x10FFFF.
void encode_utf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void encode_utf16(char32_t code, std::wstring& out) {
    if (code < 0x10000) {
        out += static_cast<wchar_t>(code);
    } else {
        // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00.
        out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
        out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

bool is_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

std::wstring utf8_to_utf16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        encode_utf16(decode_utf8(text, i), out);
    }
    return out;
}

std::optional<std::wstring> utf8_to_utf16_exact(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t code = decode_utf8(text, i);
        // A replacement character that the text spells out itself takes its three bytes.
        if (code == replacement && text.substr(start, i - start) != "\xEF\xBF\xBD") {
            return std::nullopt;
        }
        encode_utf16(code, out);
    }
    return out;
}

namespace {

/// False, with `out` unfinished, at the first unit that is no character when `exact`; otherwise
/// such a unit becomes the replacement character.
bool utf16_to_utf8(std::wstring_view text, std::string& out, bool exact) {
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code =
                0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (is_surrogate(code) || code > 0x10FFFF) {
            if (exact) {
                return false;
            }
            code = replacement;
        }
        encode_utf8(code, out);
    }
    return true;
}

} // namespace

std::optional<std::string> utf16_to_utf8_exact(std::wstring_view text) {
    std::string out;
    if (!utf16_to_utf8(text, out, true)) {
        return std::nullopt;
    }
    return out;
}

std::string utf16_to_utf8(std::wstring_view text) {
    std::string out;
    utf16_to_utf8(text, out, false);
    return out;
}

} // namespace platform
