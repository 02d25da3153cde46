// Conversion between the narrow UTF-8 texts of the scene and the wide texts of the operating
// system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Wide strings hold UTF-16 code units on every platform. Invalid UTF-8 becomes U+FFFD.
std::wstring utf8_to_utf16(std::string_view text);

/// Accepts surrogate pairs and, where wchar_t is wider, whole code points; unpaired surrogates
/// become U+FFFD.
std::string utf16_to_utf8(std::wstring_view text);

} // namespace platform
