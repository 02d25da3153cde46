// Writes a design file: the example workbench, or a design of a chosen size.
//
// Usage: examplegen OUTPUT.json
//        examplegen [--parts N] [--placements N] [--triangles N] [--depth N] OUTPUT.json

#include "DesignModel.h"
#include "SizedDesign.h"
#include "Workbench.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "usage: examplegen OUTPUT.json\n"
    "       examplegen [--parts N] [--placements N] [--triangles N] [--depth N] OUTPUT.json\n"
    "  Without options it writes the example workbench. With any of them it writes a design of\n"
    "  N distinct parts (10) placed N times in all (once each), holding N triangles in all\n"
    "  (1000 per placement), the parts N occurrence levels below the root (2).\n";

// Accepts a number only if it uses up the whole text, so "12k", "1.5", "+5" and the empty string
// give no value, nor does one too large for 64 bits. A minus sign is accepted; the range is
// checked later.
std::optional<int64_t> whole_number(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Returns the exit status for main to pass on: 2 for a wrong command line, as against 1 for a
// failed write.
int fail_usage(const std::string& problem) {
    std::cerr << "examplegen: " << problem << "\n" << usage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Left empty unless given, which tells an omitted option from one set to its default value.
    std::optional<int64_t> parts, placements, triangles, depth;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // Points at the variable that the option fills, or is null for any other argument. An
        // option given twice keeps its last value.
        std::optional<int64_t>* size = argument == "--parts"        ? &parts
                                       : argument == "--placements" ? &placements
                                       : argument == "--triangles"  ? &triangles
                                       : argument == "--depth"      ? &depth
                                                                    : nullptr;
        if (size) {
            if (i + 1 == argc) {
                return fail_usage(std::string(argument) + " needs a number");
            }
            *size = whole_number(argv[++i]);
            if (!*size) {
                return fail_usage(std::string(argument) + " needs a whole number, not \"" +
                                  argv[i] + "\"");
            }
        } else if (argument.starts_with("--") || !output.empty()) {
            return fail_usage("unexpected argument \"" + std::string(argument) + "\"");
        } else {
            output = argument;
        }
    }
    if (output.empty()) {
        return fail_usage("no output file");
    }

    examplegen::Design design;
    std::string summary;
    // Any single size option selects the sized design; the others then take their defaults.
    if (parts || placements || triangles || depth) {
        // Out-of-range numbers are clamped just past the limits so that the checks name them.
        auto fitted = [](int64_t value) {
            // 5000000000 becomes 2000000000, which still fits an int and is still above every
            // limit. A plain cast could wrap it into the valid range.
            return static_cast<int>(std::clamp<int64_t>(value, -1, 2'000'000'000));
        };
        examplegen::DesignSize size;
        size.parts = fitted(parts.value_or(10));
        // Follows parts when not given, so "--parts 50" alone yields 50 placements and, by the
        // next line, 50000 triangles.
        size.placements = placements ? fitted(*placements) : size.parts;
        size.triangles = triangles.value_or(1000 * static_cast<int64_t>(size.placements));
        size.depth = depth ? fitted(*depth) : 2;
        try {
            design = examplegen::sized_design(size);
        } catch (const std::invalid_argument& error) {
            return fail_usage(error.what());
        }
        summary = output + ": " + examplegen::describe(size, design) + "\n";
    } else {
        design = examplegen::workbench();
    }

    // Opened only once the design is built, so refused sizes leave an existing file untouched.
    // Binary mode keeps line ends the same on every platform.
    std::ofstream file(output, std::ios::binary);
    examplegen::write_design(file, design);
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // only at the end, besides a file that could not be opened.
    file.close();
    if (!file) {
        std::perror(output.c_str());
        return 1;
    }
    // Empty for the workbench, which therefore prints nothing.
    std::cout << summary;
    return 0;
}
