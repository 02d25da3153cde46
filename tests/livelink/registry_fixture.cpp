// Registry fixtures with the scratch folder put in their paths, installed as the test's registry.
#include "livelink/registry_fixture.h"

#include "livelink/registry_install.h"
#include "platform/unicode.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>

namespace nimbrel_test {

namespace fs = std::filesystem;

// Turns fixture text into the registry that a test reads. A fixture is loaded by name and passed
// on as text; the scratch path is then put in, the executable and resource folder are created, and
// the result is written to registry.reg and installed. The file has to be complete before the
// install step, which reads it or hands on its path.
std::wstring wide(const fs::path& path) {
    std::u8string text = path.u8string();
    return platform::utf8_to_utf16(std::string(text.begin(), text.end()));
}

void use_registry_text(const std::string& text, const fs::path& scratch) {
    std::u8string root = scratch.u8string();
    std::string escaped;
    for (char8_t c : root) {
        // Strings in a .reg file escape the backslash, so C:\tmp has to be inserted as C:\\tmp.
        if (c == u8'\\') {
            escaped += '\\';
        }
        escaped += char(c);
    }
    std::string substituted = text;
    // Goes on behind the inserted path, so a path that itself contains the marker is not replaced
    // again. The 9 below is the marker's length.
    for (size_t at = substituted.find("@SCRATCH@"); at != std::string::npos;
         at = substituted.find("@SCRATCH@", at + escaped.size())) {
        substituted.replace(at, 9, escaped);
    }

    fs::create_directories(scratch / "resources");
    std::ofstream(scratch / "nimbrel") << "executable";
    fs::path file = scratch / "registry.reg";
    std::ofstream(file, std::ios::binary) << substituted;
    install_registry_file(file);
}

void use_registry_fixture(const std::string& name, const fs::path& scratch) {
    const std::optional<std::string> text =
        read_file_if_present(fs::path(NIMBREL_SOURCE_DIR) / "tests/fixtures/registry" / name);
    // Returns from this helper only; the calling test records the failure and runs on.
    ASSERT_TRUE(text) << "no registry fixture " << name;
    use_registry_text(*text, scratch);
}

void use_no_registry() {
    install_empty_registry();
}

} // namespace nimbrel_test
