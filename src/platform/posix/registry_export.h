// Parser of registry export files (".reg", version 5.00): the registry that the POSIX backend
// reads.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Keys and values of one export file. Keys are full paths starting with the hive's name; key paths
/// and value names are stored case-folded, as the registry compares them without case.
struct RegistryExport {
    using Values = std::map<std::wstring, std::vector<uint8_t>>;
    std::map<std::wstring, Values> keys;

    /// Ignores case and a trailing separator.
    const Values* find_key(const std::wstring& path) const;
};

/// Registry names compare without case.
std::wstring fold_registry_name(std::wstring_view name);

/// `bytes` is the whole file, UTF-16LE with a byte-order mark or UTF-8. On a malformed file
/// returns nullopt and sets `error` to the line number and what is wrong.
std::optional<RegistryExport> parse_registry_export(std::string_view bytes, std::string& error);

} // namespace platform
