// A name or text with any bytes is written in double quotes or as "xX" hexadecimal, and a reader
// that knows only those two forms gets the same bytes back.
#include "fuzz_input.h"
#include "sceneapi/qorScene_api_file.h"
#include "sceneapi/value_codes.h"
#include "support/TemporaryFile.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Gives -1 for anything but 0-9 and a-f. Upper-case digits are refused too, so a writer that
// switched to them would fail the round trip.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

/// Takes one quoted or hexadecimal text off the front of `rest`.
std::optional<std::string> read_text(std::string_view& rest) {
    // No escapes are known here: the text ends at the first quote after the opening one, so a name
    // that itself holds a quote reads back whole only from the hexadecimal form.
    if (rest.starts_with('"')) {
        size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        std::string text(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        return text;
    }
    if (!rest.starts_with("xX")) {
        return std::nullopt;
    }
    rest.remove_prefix(2);
    std::string bytes;
    // Takes whole pairs of digits, so "xX4a6b" gives 4 * 16 + 10 = 74, 'J', then 'k'. A lone last
    // digit stays in `rest` and makes the next take() fail.
    while (rest.size() >= 2 && hex_value(rest[0]) >= 0 && hex_value(rest[1]) >= 0) {
        bytes += char(hex_value(rest[0]) * 16 + hex_value(rest[1]));
        rest.remove_prefix(2);
    }
    return bytes;
}

bool take(std::string_view& rest, std::string_view expected) {
    if (!rest.starts_with(expected)) {
        return false;
    }
    rest.remove_prefix(expected.size());
    return true;
}

// The same name is written twice, as a group's and as an attribute's, so both places are checked.
std::string written(const std::string& name, const std::string& value) {
    return nimbrel_test::written_bytes([&](std::FILE* out) {
        qor::qorScene_api_file writer(out, false);
        writer.begin_group(name.c_str(), true);
        writer.end_group();
        writer.attribute(name.c_str(), qor::value_code::string, value.c_str());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nimbrel_fuzz::FuzzInput input(data, size);
    const std::string name = input.text();
    const std::string value = input.text();

    const std::string file = written(name, value);
    std::string_view rest = file;
    std::optional<std::string> group_name, attribute_name, attribute_value;
    // The order is that of the calls in written(), each read starting where the last one stopped.
    // The final empty() turns stray trailing bytes into a failure.
    bool read = take(rest, "\ngroup ") && (group_name = read_text(rest)) && take(rest, " {\n}\n") &&
                (attribute_name = read_text(rest)) && take(rest, " ") &&
                (attribute_value = read_text(rest)) && take(rest, ",\n") && rest.empty();
    // The optionals may be empty after a failed read, so `!read` has to be tested before they are
    // dereferenced.
    if (!read || *group_name != name || *attribute_name != name || *attribute_value != value) {
        std::fprintf(stderr, "did not read back:\n%s\n", file.c_str());
        std::abort();
    }
    return 0;
}
