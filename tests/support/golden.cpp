// Golden comparison: a line diff with context on a mismatch, the actual text kept in the build.
#include "golden.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace nimbrel_test {
namespace {

namespace fs = std::filesystem;

// Compares a text with its golden file and describes a mismatch as a line diff. expect_golden
// reads the file and, unless the texts are equal, saves the actual one; if there was a golden
// text, line_diff then compares the two. It splits both into lines, sets aside the common start
// and end, has align order the middle and prints the changes with their context. The lines are
// views into the caller's texts, which must outlive the diff.
constexpr size_t context_lines = 3;
// Beyond this many differing lines in the middle, a full alignment costs more than it helps.
constexpr size_t max_aligned_lines = 4000;
// Context lines count towards this too.
constexpr size_t max_reported_lines = 200;

bool update_requested() {
    const char* flag = std::getenv("NIMBREL_UPDATE_GOLDEN");
    return flag && std::string_view(flag) == "1";
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// Lines keep their line feed, so that a missing last line feed shows in the diff.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // "a\nb" gives "a\n" and "b"; an empty text gives no lines at all.
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

/// Trailing spaces and control bytes matter in scene files: make them visible.
std::string visible(std::string_view line) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : line) {
        // Where char is signed, a byte from 0x80 up would be negative and index digits out of
        // range.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            // Marks the end of the line, so that spaces before it show; a last line without a feed
            // gets no mark.
            out += '$';
        } else if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            // A tab gives \x09. A backslash gives \x5c, so text that already held "\x09" cannot
            // pass for a tab.
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// One step of the diff. In a one-sided step the other index only tells where that side stands, for
// the "@@" header; it may be one past the last line, so it must not be used to read a line.
struct Edit {
    char kind; // ' ' same, '-' expected only, '+' actual only
    size_t expected_line;
    size_t actual_line;
};

/// Longest-common-subsequence alignment of two line ranges.
void align(const std::vector<std::string_view>& a, size_t a0, size_t a1,
           const std::vector<std::string_view>& b, size_t b0, size_t b1, std::vector<Edit>& edits) {
    const size_t n = a1 - a0, m = b1 - b0;
    if (n > max_aligned_lines || m > max_aligned_lines) {
        for (size_t i = a0; i < a1; ++i) {
            edits.push_back({'-', i, b0});
        }
        for (size_t j = b0; j < b1; ++j) {
            edits.push_back({'+', a1, j});
        }
        return;
    }
    // common[i][j] is the length of the longest common subsequence of what is left from a0 + i and
    // b0 + j. Each cell needs its neighbours below and to the right, so filling runs backwards;
    // the extra row and column stand for empty remainders.
    std::vector<std::vector<uint32_t>> common(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = a[a0 + i] == b[b0 + j] ? common[i + 1][j + 1] + 1
                                                  : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[a0 + i] == b[b0 + j]) {
            edits.push_back({' ', a0 + i++, b0 + j++});
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            // A tie goes to the removal, so a replaced line shows "-" before "+": x against y has
            // 0 in both cells and gives -x, then +y.
            edits.push_back({'-', a0 + i++, b0 + j});
        } else {
            edits.push_back({'+', a0 + i, b0 + j++});
        }
    }
}

} // namespace

std::string line_diff(std::string_view expected, std::string_view actual) {
    const auto a = split_lines(expected);
    const auto b = split_lines(actual);
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) {
        ++prefix;
    }
    size_t suffix = 0;
    // Taking prefix off both sizes keeps a line from being counted twice: for two equal lines
    // against one, prefix is 1 and suffix must stay 0.
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    std::vector<Edit> edits;
    for (size_t i = 0; i < prefix; ++i) {
        edits.push_back({' ', i, i});
    }
    align(a, prefix, a.size() - suffix, b, prefix, b.size() - suffix, edits);
    for (size_t k = suffix; k-- > 0;) {
        edits.push_back({' ', a.size() - 1 - k, b.size() - 1 - k});
    }

    std::ostringstream out;
    out << "--- expected (golden)\n+++ actual\n";
    size_t reported = 0;
    size_t last_shown = SIZE_MAX;
    for (size_t k = 0; k < edits.size() && reported < max_reported_lines; ++k) {
        const bool near_change = [&] {
            // With 3 lines of context, edit 10 is shown if any of edits 7 to 13 is a change.
            const size_t from = k >= context_lines ? k - context_lines : 0;
            const size_t to = std::min(edits.size(), k + context_lines + 1);
            return std::any_of(edits.begin() + from, edits.begin() + to,
                               [](const Edit& e) { return e.kind != ' '; });
        }();
        if (!near_change) {
            continue;
        }
        // A header opens each stretch that does not follow on from the last one. SIZE_MAX + 1
        // wraps to 0, so without the first test a stretch starting at edit 0 would get no header.
        if (last_shown == SIZE_MAX || k != last_shown + 1) {
            out << "@@ expected line " << edits[k].expected_line + 1 << ", actual line "
                << edits[k].actual_line + 1 << " @@\n";
        }
        const Edit& e = edits[k];
        const std::string_view line = e.kind == '+' ? b[e.actual_line] : a[e.expected_line];
        out << e.kind << visible(line) << '\n';
        last_shown = k;
        ++reported;
    }
    if (reported == max_reported_lines) {
        out << "... (diff cut)\n";
    }
    return out.str();
}

void expect_golden(const std::string& relative_path, const std::string& actual) {
    const fs::path golden = fs::path(NIMBREL_SOURCE_DIR) / "tests" / "golden" / relative_path;
    if (update_requested()) {
        write_file(golden, actual);
        return;
    }
    const std::optional<std::string> expected = read_file_if_present(golden);
    // An absent file gives a null optional, which equals no string, so it fails even when the
    // actual text is empty.
    if (expected == actual) {
        return;
    }
    const fs::path written = fs::path(NIMBREL_BINARY_DIR) / "golden-actual" / relative_path;
    write_file(written, actual);
    if (!expected) {
        ADD_FAILURE() << "golden file " << golden << " is missing; actual output written to "
                      << written << " (run with NIMBREL_UPDATE_GOLDEN=1 to create it)";
        return;
    }
    ADD_FAILURE() << "output differs from golden file " << golden << "\n"
                  << line_diff(*expected, actual) << "actual output written to " << written
                  << " (run with NIMBREL_UPDATE_GOLDEN=1 to accept it)";
}

} // namespace nimbrel_test
