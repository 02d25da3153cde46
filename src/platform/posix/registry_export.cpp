// The reader of registry export files: keys, typed values, a line-numbered reason for a bad file.
#include "platform/posix/registry_export.h"

#include "platform/unicode.h"

#include <cwctype>

namespace platform {

namespace {

// Turns the bytes of an export file into a map from folded key paths to folded value names and raw
// data. The bytes become UTF-16 units, then logical lines, and each line goes to a key or a value
// handler; the two share the key selected by the last [key] line. Helpers throw Malformed from any
// depth, and parse_registry_export catches it and adds the parser's line count. Storing and lookup
// fold names with the same functions, so a change to folding affects both.
constexpr std::wstring_view header = L"Windows Registry Editor Version 5.00";
// Full names only: a key under "HKCU" is refused by valid_key_path.
constexpr std::wstring_view hives[] = {L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE",
                                       L"HKEY_CLASSES_ROOT", L"HKEY_USERS", L"HKEY_CURRENT_CONFIG"};

// Each UTF-16 unit takes one wchar_t even where that type is wider, so a surrogate pair stays two
// elements.
std::wstring decode(std::string_view bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        std::wstring units;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        }
        return units;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    return utf8_to_utf16(bytes);
}

// Low byte first: L'A' becomes 41 00. Keeping 16 bits loses nothing as long as the text holds
// UTF-16 units.
void append_utf16le(std::vector<uint8_t>& data, std::wstring_view units) {
    for (wchar_t unit : units) {
        data.push_back(uint8_t(unit & 0xFF));
        data.push_back(uint8_t((unit >> 8) & 0xFF));
    }
}

int hex_digit(wchar_t c) {
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    if (c >= L'a' && c <= L'f') {
        return c - L'a' + 10;
    }
    if (c >= L'A' && c <= L'F') {
        return c - L'A' + 10;
    }
    return -1;
}

// The result views the caller's text and must not outlive it. Trimming also removes the \r of CRLF
// files, as lines are split at \n alone.
std::wstring_view trim(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::iswspace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Carries only the reason; the throwing helpers do not know the line number.
struct Malformed {
    std::string what;
};

/// Reads a quoted text at the front of `rest` and removes it from `rest`.
std::wstring take_quoted(std::wstring_view& rest) {
    if (rest.empty() || rest.front() != L'"') {
        throw Malformed{"expected a quoted text"};
    }
    std::wstring text;
    for (size_t i = 1; i < rest.size(); ++i) {
        wchar_t c = rest[i];
        if (c == L'"') {
            // Leaves what follows the closing quote: "a"=dword:1 becomes =dword:1.
            rest.remove_prefix(i + 1);
            return text;
        }
        if (c == L'\\') {
            // A backslash as the last character has nothing to escape, so this ends as an
            // unterminated text.
            if (++i == rest.size()) {
                break;
            }
            switch (rest[i]) {
            case L'\\':
                text += L'\\';
                break;
            case L'"':
                text += L'"';
                break;
            case L'n':
                text += L'\n';
                break;
            case L'r':
                text += L'\r';
                break;
            case L'0':
                text += L'\0';
                break;
            default:
                throw Malformed{"unknown escape in a quoted text"};
            }
            continue;
        }
        text += c;
    }
    throw Malformed{"unterminated quoted text"};
}

std::vector<uint8_t> parse_dword(std::wstring_view digits) {
    // Eight digits fill the 32 bits exactly; a ninth would shift the first one out.
    if (digits.empty() || digits.size() > 8) {
        throw Malformed{"a dword needs 1 to 8 hexadecimal digits"};
    }
    uint32_t value = 0;
    for (wchar_t c : digits) {
        int digit = hex_digit(c);
        if (digit < 0) {
            throw Malformed{"a dword needs 1 to 8 hexadecimal digits"};
        }
        value = (value << 4) | uint32_t(digit);
    }
    // Stored little-endian: "1f" gives 1F 00 00 00.
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// An empty list is valid and gives empty data, so "hex:" stores a value of no bytes.
std::vector<uint8_t> parse_hex_bytes(std::wstring_view list) {
    std::vector<uint8_t> data;
    list = trim(list);
    while (!list.empty()) {
        size_t comma = list.find(L',');
        std::wstring_view item = trim(list.substr(0, comma));
        if (item.empty() || item.size() > 2 || hex_digit(item[0]) < 0 ||
            (item.size() == 2 && hex_digit(item[1]) < 0)) {
            throw Malformed{"hex data needs comma-separated bytes of two hexadecimal digits"};
        }
        // "a" gives 10 and "1f" gives 1 * 16 + 15 = 31.
        data.push_back(uint8_t(item.size() == 1 ? hex_digit(item[0])
                                                : hex_digit(item[0]) * 16 + hex_digit(item[1])));
        if (comma == std::wstring_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
        // Without this check "01," would leave an empty list, end the loop and pass as complete
        // data.
        if (trim(list).empty()) {
            throw Malformed{"hex data ends with a comma"};
        }
    }
    return data;
}

/// The data of one value; nullopt for "-", which deletes the value.
std::optional<std::vector<uint8_t>> parse_data(std::wstring_view text) {
    if (text == L"-") {
        return std::nullopt;
    }
    if (text.starts_with(L"\"")) {
        std::wstring value = take_quoted(text);
        if (!trim(text).empty()) {
            throw Malformed{"unexpected text after a string value"};
        }
        std::vector<uint8_t> data;
        append_utf16le(data, value);
        // String data includes its terminating null: "ab" is stored as 61 00 62 00 00 00. The
        // explicit length is needed, as a view made from the literal alone would be empty.
        append_utf16le(data, std::wstring_view(L"\0", 1));
        return data;
    }
    if (text.starts_with(L"dword:")) {
        return parse_dword(trim(text.substr(6)));
    }
    if (text.starts_with(L"hex:")) {
        return parse_hex_bytes(text.substr(4));
    }
    if (text.starts_with(L"hex(")) {
        size_t close = text.find(L"):");
        // The prefix "hex(" is four characters long, so a parenthesis found at 4 means an empty
        // type.
        if (close == std::wstring_view::npos || close == 4) {
            throw Malformed{"expected hex(type):"};
        }
        // The type is checked but not kept; the map holds bytes alone.
        for (wchar_t c : text.substr(4, close - 4)) {
            if (hex_digit(c) < 0) {
                throw Malformed{"the type of hex(type): must be hexadecimal"};
            }
        }
        return parse_hex_bytes(text.substr(close + 2));
    }
    throw Malformed{"expected a string, dword:, hex: or -"};
}

// Compares the whole first component, so a bare hive is a valid path too.
bool valid_key_path(std::wstring_view path) {
    std::wstring_view hive = path.substr(0, path.find(L'\\'));
    for (std::wstring_view known : hives) {
        if (fold_registry_name(hive) == fold_registry_name(known)) {
            return true;
        }
    }
    return false;
}

// Used for storing and for lookup, so "A\B\" and "a\b" name the same entry.
std::wstring fold_key_path(std::wstring_view path) {
    while (path.ends_with(L"\\")) {
        path.remove_suffix(1);
    }
    return fold_registry_name(path);
}

// Good for one file: parse moves the result out at its end.
class Parser {
public:
    RegistryExport parse(const std::wstring& text) {
        size_t begin = 0;
        bool header_seen = false;
        while (begin <= text.size()) {
            size_t end = text.find(L'\n', begin);
            std::wstring line =
                text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
            // One past the size marks the last line as taken. A begin equal to the size still
            // yields one empty line, the one after a final \n.
            begin = end == std::wstring::npos ? text.size() + 1 : end + 1;
            ++line_number;
            // Long hex data continues on the next line after a trailing backslash.
            while (trim(line).ends_with(L"\\") && begin <= text.size()) {
                std::wstring_view head = trim(line);
                head.remove_suffix(1);
                size_t next_end = text.find(L'\n', begin);
                std::wstring next = text.substr(
                    begin, next_end == std::wstring::npos ? std::wstring::npos : next_end - begin);
                begin = next_end == std::wstring::npos ? text.size() + 1 : next_end + 1;
                ++line_number;
                // "hex:01,\" followed by "  02" becomes "hex:01,02". The head still views the
                // line, so the joined text is built separately before it replaces the line.
                line = std::wstring(head) + std::wstring(trim(next));
            }
            std::wstring_view content = trim(line);
            if (content.empty() || content.starts_with(L";")) {
                continue;
            }
            if (!header_seen) {
                if (content != header) {
                    throw Malformed{"the first line must be \"Windows Registry Editor Version "
                                    "5.00\""};
                }
                header_seen = true;
                continue;
            }
            if (content.starts_with(L"[")) {
                parse_key_line(content);
            } else {
                parse_value_line(content);
            }
        }
        if (!header_seen) {
            throw Malformed{"the file is empty"};
        }
        return std::move(result);
    }

    // Counts physical lines, so an error in joined lines names the last of them. Public because it
    // is read after parse has thrown.
    int line_number = 0;

private:
    void parse_key_line(std::wstring_view content) {
        if (!content.ends_with(L"]")) {
            throw Malformed{"a key line must end with ]"};
        }
        std::wstring_view path = content.substr(1, content.size() - 2);
        bool remove = path.starts_with(L"-");
        if (remove) {
            path.remove_prefix(1);
        }
        if (!valid_key_path(path)) {
            throw Malformed{"a key must start with a hive such as HKEY_CURRENT_USER"};
        }
        std::wstring folded = fold_key_path(path);
        // An empty name would make a key that no lookup, which ignores trailing separators, finds.
        if (folded.find(L"\\\\") != std::wstring::npos) {
            throw Malformed{"a key path must not hold an empty key name"};
        }
        if (remove) {
            // The added separator limits the match to subkeys: removing a\b takes a\b\c but leaves
            // a\bc.
            std::erase_if(result.keys, [&](const auto& entry) {
                return entry.first == folded || entry.first.starts_with(folded + L"\\");
            });
            // The erased keys may include the one this pointed to. A value line directly after a
            // deletion is therefore refused.
            current = nullptr;
            return;
        }
        // Importing a key creates its parents, as the registry does.
        for (size_t separator = folded.find(L'\\'); separator != std::wstring::npos;
             separator = folded.find(L'\\', separator + 1)) {
            // Creates a missing parent empty and leaves an existing one as it is: for
            // hkey_users\a\b these are hkey_users and hkey_users\a.
            result.keys[folded.substr(0, separator)];
        }
        // A key listed twice keeps its earlier values and gains the new ones. The pointer survives
        // later insertions because map nodes do not move.
        current = &result.keys[folded];
    }

    void parse_value_line(std::wstring_view content) {
        if (!current) {
            throw Malformed{"a value needs a [key] line before it"};
        }
        // Stays empty for "@", so the default value is stored under the empty name.
        std::wstring name;
        if (content.starts_with(L"@")) {
            content.remove_prefix(1);
        } else {
            name = take_quoted(content);
        }
        content = trim(content);
        if (!content.starts_with(L"=")) {
            throw Malformed{"expected = after the value name"};
        }
        auto data = parse_data(trim(content.substr(1)));
        std::wstring folded = fold_registry_name(name);
        // A repeated name takes the last data; deleting an absent one does nothing.
        if (data) {
            (*current)[folded] = std::move(*data);
        } else {
            current->erase(folded);
        }
    }

    RegistryExport result;
    RegistryExport::Values* current = nullptr;
};

} // namespace

// Folds unit by unit under the current C locale, so the length never changes.
std::wstring fold_registry_name(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded) {
        c = wchar_t(std::towlower(std::wint_t(c)));
    }
    return folded;
}

// The pointer leads into this object's map, so the caller must keep the registry alive while using
// it.
const RegistryExport::Values* RegistryExport::find_key(const std::wstring& path) const {
    auto found = keys.find(fold_key_path(path));
    return found == keys.end() ? nullptr : &found->second;
}

std::optional<RegistryExport> parse_registry_export(std::string_view bytes, std::string& error) {
    // Declared outside the try block so that the handler can still read its line count.
    Parser parser;
    try {
        return parser.parse(decode(bytes));
    } catch (const Malformed& malformed) {
        error = "line " + std::to_string(parser.line_number) + ": " + malformed.what;
        return std::nullopt;
    }
}

} // namespace platform
