#include "livelink/registry_fixture.h"

#include "livelink/registry_install.h"
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nimbrel_test {

namespace fs = std::filesystem;

std::wstring wide(const fs::path& path) {
    std::u8string text = path.u8string();
    return platform::utf8_to_utf16(std::string(text.begin(), text.end()));
}

void use_registry_text(const std::string& text, const fs::path& scratch) {
    std::u8string root = scratch.u8string();
    std::string escaped;
    for (char8_t c : root) {
        if (c == u8'\\')
            escaped += '\\';
        escaped += char(c);
    }
    std::string substituted = text;
    for (size_t at = substituted.find("@SCRATCH@"); at != std::string::npos;
         at = substituted.find("@SCRATCH@", at + escaped.size()))
        substituted.replace(at, 9, escaped);

    fs::create_directories(scratch / "resources");
    std::ofstream(scratch / "nimbrel") << "executable";
    fs::path file = scratch / "registry.reg";
    std::ofstream(file, std::ios::binary) << substituted;
    install_registry_file(file);
}

void use_registry_fixture(const std::string& name, const fs::path& scratch) {
    std::ifstream in(fs::path(NIMBREL_SOURCE_DIR) / "tests/fixtures/registry" / name,
                     std::ios::binary);
    ASSERT_TRUE(in) << "no registry fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    use_registry_text(text.str(), scratch);
}

void use_no_registry() {
    install_empty_registry();
}

} // namespace nimbrel_test
