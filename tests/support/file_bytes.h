// Whole files read byte for byte, for tests that check what was written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nimbrel_test {

/// Null when the file cannot be opened.
std::optional<std::string> read_file_if_present(const std::filesystem::path& path);

/// Empty when the file cannot be opened.
std::string read_file(const std::filesystem::path& path);

} // namespace nimbrel_test
