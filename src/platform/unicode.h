// Conversion between the narrow UTF-8 texts of the scene and the wide texts of the operating
// system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Wide strings hold UTF-16 code units on every platform. Invalid UTF-8 becomes U+FFFD.
std::wstring utf8_to_utf16(std::string_view text);

/// Accepts surrogate pairs and, where wchar_t is wider, whole code points; unpaired surrogates
/// become U+FFFD.
std::string utf16_to_utf8(std::wstring_view text);

/// The same conversions where nothing may be replaced, for file names: nullopt when the text holds
/// invalid UTF-8 or an unpaired surrogate, which would otherwise name another file.
std::optional<std::wstring> utf8_to_utf16_exact(std::string_view text);
std::optional<std::string> utf16_to_utf8_exact(std::wstring_view text);

} // namespace platform
