// The loader's log lines; its own executable, as the log file is opened once per process.
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/registry_fixture.h"
#include "platform/library.h"
#include "platform/unicode.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

/// The log with line numbers, time stamps, pointers, the scratch folder, the folder beside the
/// loader, separators and the system's reasons made stable.
std::string stable_log(const fs::path& scratch) {
    std::u8string root = scratch.u8string();
    // A text-mode file: its lines end in CR LF on Windows.
    std::string log = std::regex_replace(
        nimbrel_test::read_file(scratch / "resources" / "sceneapi.log"), std::regex("\r\n"), "\n");
    replace_all(log, platform::utf16_to_utf8(platform::own_module_folder()), "@BESIDE@");
    replace_all(log, std::string(root.begin(), root.end()), "@SCRATCH@");
    replace_all(log, "\\", "/");
    log = std::regex_replace(log, std::regex(R"(:\d+ - \d\d:\d\d:\d\d\.\d\d\d )"), ":N - T ");
    log = std::regex_replace(log, std::regex(R"((qornimbrellive\w*\.so): [^\n]*)"), "$1: R");
    return std::regex_replace(log, std::regex("0x[0-9a-f]+"), "P");
}

TEST(LiveLoader, LogsEachStepOfALoad) {
    // A non-ASCII folder name shows that the bin folder is logged as UTF-8.
    nimbrel_test::ScratchDir scratch("nimbrel-\xC3\xBC");
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    fs::create_directories(scratch.path() / "bin 8");
    fs::copy_file(TEST_LIVE_MODULE, scratch.path() / "bin 8" / "qornimbrellive6_64.so");

    EXPECT_TRUE(qor::qor_get_query_api(8, 8));
    EXPECT_TRUE(qor::qor_get_query_api(8, 8));
    qor::qor_release_live();
    fs::create_directories(scratch.path() / "bin 5");
    EXPECT_FALSE(qor::qor_get_scene_api(5, 5));

    EXPECT_EQ(stable_log(scratch.path()),
              "nimbrellive_loader.cpp:N - T DEBUG4:  qor_get_query_api -> nimbrel_live_loader: 0\n"
              "nimbrellive_loader.cpp:N - T DEBUG4:  @SCRATCH@/bin 8\n"
              "nimbrellive_loader.cpp:N - T DEBUG4:  initialize shared handle: P\n"
              "nimbrellive_loader.cpp:N - T DEBUG4:  Nimbrel live: P\n"
              "nimbrellive_loader.cpp:N - T DEBUG4:  qor_get_query_api -> nimbrel_live_loader: P\n"
              "nimbrellive_loader.cpp:N - T DEBUG4:  @SCRATCH@/bin 5\n"
              "nimbrellive_loader.cpp:N - T DEBUG4:  initialize shared handle: 0\n"
              "nimbrellive_loader.cpp:N - T WARNING:  NO shared handle\n"
              "nimbrellive_loader.cpp:N - T WARNING:  @SCRATCH@/bin 5/qornimbrellive32.so: R\n"
              "nimbrellive_loader.cpp:N - T WARNING:  @SCRATCH@/bin 5/qornimbrellive64.so: R\n"
              "nimbrellive_loader.cpp:N - T WARNING:  @BESIDE@/qornimbrellive32.so: R\n"
              "nimbrellive_loader.cpp:N - T WARNING:  @BESIDE@/qornimbrellive64.so: R\n");
}

} // namespace
