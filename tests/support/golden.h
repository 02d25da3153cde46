// Whole-text comparison against golden files under tests/golden, readable on failure.
#pragma once

#include <string>
#include <string_view>

namespace nimbrel_test {

/// Compares `actual` with tests/golden/<relative_path>. On a mismatch the test fails with a line
/// diff and the actual text is written to <build>/golden-actual/<relative_path>. With the
/// environment variable NIMBREL_UPDATE_GOLDEN=1 the golden file is rewritten instead.
void expect_golden(const std::string& relative_path, const std::string& actual);

/// The lines that differ, with a little context: "-" expected, "+" actual.
std::string line_diff(std::string_view expected, std::string_view actual);

} // namespace nimbrel_test
