// The loader's log lines; its own executable, as the log file is opened once per process.
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/registry_fixture.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

/// The log with line numbers, time stamps, pointers and the scratch folder made stable.
std::string stable_log(const fs::path& scratch) {
    std::u8string root = scratch.u8string();
    // A text-mode file: its lines end in CR LF on Windows.
    std::string log = std::regex_replace(
        nimbrel_test::read_file(scratch / "resources" / "sceneapi.log"), std::regex("\r\n"), "\n");
    for (size_t at = log.find(std::string(root.begin(), root.end())); at != std::string::npos;
         at = log.find(std::string(root.begin(), root.end())))
        log.replace(at, root.size(), "@SCRATCH@");
    log = std::regex_replace(log, std::regex(R"(:\d+ - \d\d:\d\d:\d\d\.\d\d\d )"), ":N - T ");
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
              "nimbrellive_loader.cpp:N - T WARNING:  NO shared handle\n");
}

} // namespace
