// Test names from case labels.
#include "case_names.h"

namespace nimbrel_test {

// Copies ASCII letters and digits and only flags what it skips, so the bytes of a UTF-8 letter
// count as a gap.
std::string case_name(std::string_view label) {
    std::string name;
    bool gap = false;
    for (const char c : label) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = true;
            continue;
        }
        // Waiting for a kept character means a trailing run leaves nothing.
        if (gap && !name.empty()) {
            name += '_';
        }
        gap = false;
        name += c;
    }
    return name;
}

} // namespace nimbrel_test
