#include "livelink/registry_fixture.h"
#include "log/Log.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using logging::LogLevel;
using nimbrel_test::ScratchDir;

// The log file is opened once per process, so every case that writes runs in a child process
// (a death test that exits normally) and the parent only reads what the child left.
const auto kExitsCleanly = testing::ExitedWithCode(0);

fs::path log_path(const ScratchDir& scratch) {
    return scratch.path() / "resources/sceneapi.log";
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string without_time_stamps(const std::string& log) {
    return std::regex_replace(log, std::regex(R"( - \d\d:\d\d:\d\d\.\d\d\d )"), " - T ");
}

const int kFirstLogLine = __LINE__ + 2;
void log_every_level() {
    SCENEAPI_LOG(LogLevel::Error) << "error " << 42;
    SCENEAPI_LOG(LogLevel::Warning) << "warning";
    SCENEAPI_LOG(LogLevel::Info) << "info";
    SCENEAPI_LOG(LogLevel::Debug) << "debug";
    SCENEAPI_LOG(LogLevel::Debug1) << "debug1";
    SCENEAPI_LOG(LogLevel::Debug2) << "debug2";
    SCENEAPI_LOG(LogLevel::Debug3) << "debug3";
    SCENEAPI_LOG(LogLevel::Debug4) << "debug4 " << static_cast<const void*>(nullptr);
    SCENEAPI_LOG(LogLevel::None) << "never";
}

TEST(Log, LineLayoutAtEveryLevel) {
    ScratchDir scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    EXPECT_EXIT(
        {
            log_every_level();
            std::exit(0);
        },
        kExitsCleanly, "^$");
    std::string expected;
    const char* lines[] = {"ERROR:  error 42", "WARNING:  warning", "INFO:  info",
                           "DEBUG:  debug",    "DEBUG1:  debug1",   "DEBUG2:  debug2",
                           "DEBUG3:  debug3",  "DEBUG4:  debug4 0"};
    for (int i = 0; i < 8; ++i)
        expected += "log_test.cpp:" + std::to_string(kFirstLogLine + i) + " - T " + lines[i] + "\n";
    EXPECT_EQ(without_time_stamps(read_file(log_path(scratch))), expected);
}

TEST(Log, FileOf20MiBIsTruncatedAndOneByteLessAppendedTo) {
    for (uintmax_t size : {uintmax_t(20971520), uintmax_t(20971519)}) {
        SCOPED_TRACE(size);
        ScratchDir scratch;
        nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
        fs::path log = log_path(scratch);
        { std::ofstream(log) << "old"; }
        fs::resize_file(log, size);
        EXPECT_EXIT(
            {
                SCENEAPI_LOG(LogLevel::Info) << "new";
                std::exit(0);
            },
            kExitsCleanly, "^$");
        std::string text = read_file(log);
        std::string line = text.substr(text.rfind("log_test.cpp:"));
        EXPECT_TRUE(line.ends_with("INFO:  new\n")) << line;
        EXPECT_EQ(text.size(), (size >= 20971520 ? 0 : size) + line.size());
        if (size < 20971520) {
            EXPECT_TRUE(text.starts_with("old"));
        }
    }
}

TEST(Log, SilentWithoutAnInstallation) {
    ScratchDir scratch;
    nimbrel_test::use_no_registry();
    fs::path previous = fs::current_path();
    fs::current_path(scratch.path());
    EXPECT_EXIT(
        {
            SCENEAPI_LOG(LogLevel::Error) << "lost";
            std::exit(logging::Output2FILE::logFile() ? 1 : 0);
        },
        kExitsCleanly, "^$");
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(Log, UnopenableFileIsReportedOnStandardErrorByEachStatement) {
    ScratchDir scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    fs::create_directories(log_path(scratch)); // a folder where the file belongs
    EXPECT_EXIT(
        {
            SCENEAPI_LOG(LogLevel::Error) << "first";
            SCENEAPI_LOG(LogLevel::Error) << "second";
            std::exit(0);
        },
        kExitsCleanly,
        "^could not open log file:\nopening log: Is a directory\n"
        "could not open log file:\nopening log: Is a directory\n$");
}

TEST(Log, TimeStampCountsMillisecondsFromTheFirstOne) {
    struct Case {
        uint32_t first_tick;
        uint32_t now_tick;
        const char* expected;
    };
    const Case cases[] = {
        {5000, 5000, "12:34:56.000"},
        {5000, 6234, "12:34:56.234"},
        {5000, 5007, "12:34:56.007"},
        {0xFFFFFFF0u, 0x10u, "12:34:56.032"}, // the tick counter wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(logging::format_time_stamp("12:34:56", c.first_tick, c.now_tick), c.expected);
    EXPECT_TRUE(std::regex_match(logging::NowTime(), std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)")));
}

TEST(Log, SourceFileNameAfterTheLastSeparatorOfEitherKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\src/dev\\nimbrellive_loader.cpp", "nimbrellive_loader.cpp"},
        {"/src\\dev/loader.cpp", "loader.cpp"},
        {"loader.cpp", "loader.cpp"},
        {"src/", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_STREQ(logging::source_file_name(path), name);
}

} // namespace
