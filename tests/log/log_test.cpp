// The log file: its line layout, its size limit, links refused, silence where it cannot be written.
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "livelink/registry_fixture.h"
#include "log/Log.h"
#include "platform/files.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using logging::LogLevel;
using nimbrel_test::read_file;

// The log file is opened once per process, so every case that writes runs in a child process
// (a death test that exits normally) and the parent only reads what the child left.
const auto exits_cleanly = testing::ExitedWithCode(0);

// The log's folder as the loader finds it for the log; every process of this test starts so.
const bool loader_log_folder = (logging::Output2FILE::find_folder_with(&qor::log_folder), true);

/// A folder of its own for the running test case in this build. Where death tests run the whole
/// test again in the child, the child must come to the parent's folder, so its name comes from
/// the case, not from chance; whoever runs the set-up makes it afresh.
class CaseFolder {
public:
    CaseFolder() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::absolute(fs::path(NIMBREL_BINARY_DIR) / "tests/log/cases" / test->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~CaseFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

fs::path log_path(const CaseFolder& scratch) {
    return scratch.path() / "resources/sceneapi.log";
}

/// The log is a text-mode file: its lines end in CR LF on Windows.
std::string with_plain_line_ends(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string without_time_stamps(const std::string& log) {
    return std::regex_replace(log, std::regex(R"( - \d\d:\d\d:\d\d\.\d\d\d )"), " - T ");
}

const int first_log_line = __LINE__ + 2;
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
    CaseFolder scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    EXPECT_EXIT(
        {
            log_every_level();
            std::exit(0);
        },
        exits_cleanly, "^$");
    std::string expected;
    const char* lines[] = {"ERROR:  error 42", "WARNING:  warning", "INFO:  info",
                           "DEBUG:  debug",    "DEBUG1:  debug1",   "DEBUG2:  debug2",
                           "DEBUG3:  debug3",  "DEBUG4:  debug4 0"};
    for (int i = 0; i < 8; ++i) {
        expected +=
            "log_test.cpp:" + std::to_string(first_log_line + i) + " - T " + lines[i] + "\n";
    }
    EXPECT_EQ(without_time_stamps(with_plain_line_ends(read_file(log_path(scratch)))), expected);
}

// One death test per case: where the child runs the whole test again, code that follows an
// earlier death test would run in it too.
class LogFileOfSize : public testing::TestWithParam<uintmax_t> {};

TEST_P(LogFileOfSize, IsTruncatedFrom20MiBAndAppendedToBelow) {
    const uintmax_t size = GetParam();
    CaseFolder scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    fs::path log = log_path(scratch);
    { std::ofstream(log) << "old"; }
    fs::resize_file(log, size);
    EXPECT_EXIT(
        {
            SCENEAPI_LOG(LogLevel::Info) << "new";
            std::exit(0);
        },
        exits_cleanly, "^$");
    std::string text = read_file(log);
    const size_t line_start = text.rfind("log_test.cpp:");
    ASSERT_NE(line_start, std::string::npos) << "no line was logged";
    std::string line = text.substr(line_start);
    EXPECT_TRUE(with_plain_line_ends(line).ends_with("INFO:  new\n")) << line;
    EXPECT_EQ(text.size(), (size >= 20971520 ? 0 : size) + line.size());
    if (size < 20971520) {
        EXPECT_TRUE(text.starts_with("old"));
    }
}

INSTANTIATE_TEST_SUITE_P(Log, LogFileOfSize,
                         testing::Values(uintmax_t(20971520), uintmax_t(20971519)),
                         [](const testing::TestParamInfo<uintmax_t>& info) {
                             return info.param >= 20971520 ? "AtTheLimit" : "OneByteBelow";
                         });

// Whoever may write the resource folder must not make the log truncate or fill another file: a log
// file that is a link is left alone, said once on standard error, and nothing is logged.
enum class LinkKind { symbolic, hard };

class LogFileThatIsALink : public testing::TestWithParam<LinkKind> {};

TEST_P(LogFileThatIsALink, LeavesWhatItLeadsToUntouched) {
    CaseFolder scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    const fs::path victim = scratch.path() / "precious.dat";
    { std::ofstream(victim, std::ios::binary) << "precious"; }
    fs::resize_file(victim, 20971520 + 8); // big enough to be truncated as a log
    std::error_code error;
    if (GetParam() == LinkKind::symbolic) {
        fs::create_symlink(victim, log_path(scratch), error);
    } else {
        fs::create_hard_link(victim, log_path(scratch), error);
    }
    if (error) {
        GTEST_SKIP() << "cannot make the link here: " << error.message();
    }
    if (GetParam() == LinkKind::hard && fs::hard_link_count(victim) < 2) {
        GTEST_SKIP() << "this system does not count the names of a file";
    }
    EXPECT_EXIT(
        {
            SCENEAPI_LOG(LogLevel::Error) << "first";
            SCENEAPI_LOG(LogLevel::Error) << "second";
            std::exit(logging::Output2FILE::logFile() ? 1 : 0);
        },
        exits_cleanly, "^not logging: the log file is a link: .*sceneapi.log\r?\n$");
    EXPECT_EQ(fs::file_size(victim), 20971520u + 8);
    EXPECT_TRUE(read_file(victim).starts_with("precious"));
}

INSTANTIATE_TEST_SUITE_P(Log, LogFileThatIsALink,
                         testing::Values(LinkKind::symbolic, LinkKind::hard),
                         [](const testing::TestParamInfo<LinkKind>& info) {
                             return info.param == LinkKind::symbolic ? "Symbolic" : "Hard";
                         });

TEST(Log, SilentWithoutAnInstallation) {
    CaseFolder scratch;
    nimbrel_test::use_no_registry();
    // Only the child moves into the folder: a folder that is a process's current one cannot be
    // made afresh on Windows.
    EXPECT_EXIT(
        {
            fs::current_path(scratch.path());
            SCENEAPI_LOG(LogLevel::Error) << "lost";
            std::exit(logging::Output2FILE::logFile() ? 1 : 0);
        },
        exits_cleanly, "^$");
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(Log, SilentWithoutAFolderFinder) {
    CaseFolder scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    EXPECT_EXIT(
        {
            logging::Output2FILE::find_folder_with(nullptr);
            SCENEAPI_LOG(LogLevel::Error) << "lost";
            std::exit(logging::Output2FILE::logFile() ? 1 : 0);
        },
        exits_cleanly, "^$");
    EXPECT_FALSE(fs::exists(log_path(scratch)));
}

TEST(Log, UnopenableFileIsReportedOnStandardErrorOncePerCommand) {
    CaseFolder scratch;
    nimbrel_test::use_registry_fixture("hive_selection.reg", scratch.path());
    fs::create_directories(log_path(scratch)); // a folder where the file belongs
    // What the system says about opening a folder as a file differs between systems.
    const platform::Result<std::FILE*> opened =
        platform::open_file(nimbrel_test::wide(log_path(scratch)), "a");
    ASSERT_FALSE(opened);
    const std::string report =
        "could not open log file:\r?\nopening log: " + opened.reason() + "\r?\n";
    EXPECT_EXIT(
        {
            SCENEAPI_LOG(LogLevel::Error) << "first";
            SCENEAPI_LOG(LogLevel::Error) << "second";
            logging::Output2FILE::new_command();
            SCENEAPI_LOG(LogLevel::Error) << "third";
            SCENEAPI_LOG(LogLevel::Error) << "fourth";
            std::exit(0);
        },
        exits_cleanly, "^" + report + report + "$");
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
    for (const Case& c : cases) {
        EXPECT_EQ(logging::format_time_stamp("12:34:56", c.first_tick, c.now_tick), c.expected);
    }
    EXPECT_TRUE(std::regex_match(logging::NowTime(), std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)")));
}

TEST(Log, SourceFileNameAfterTheLastSeparatorOfEitherKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\src/dev\\nimbrellive_loader.cpp", "nimbrellive_loader.cpp"},
        {"/src\\dev/loader.cpp", "loader.cpp"},
        {"loader.cpp", "loader.cpp"},
        {"src/", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_STREQ(logging::source_file_name(path), name);
    }
}

} // namespace
