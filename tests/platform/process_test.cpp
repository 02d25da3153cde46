// Starting a program: the system's reason when it cannot run, its exit code when it ends at once,
// and nothing of ours that it holds on to.
#include "platform/process.h"
#include "platform/unicode.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

std::wstring wide(const fs::path& path) {
    const std::u8string text = path.u8string();
    return platform::utf8_to_utf16(std::string(text.begin(), text.end()));
}

TEST(StartedProcess, AStartThatCannotRunSaysWhyAndWhat) {
    nimbrel_test::ScratchDir scratch;
    fs::create_directories(scratch.path() / "folder");
    for (const char* name : {"missing.exe", "folder"}) {
        auto started = platform::StartedProcess::start(wide(scratch.path() / name));
        EXPECT_FALSE(started) << name;
        EXPECT_EQ(started.reason().rfind((scratch.path() / name).string() + ": ", 0), 0u)
            << started.reason();
    }
}

// A program that ends at once is seen to have ended, with its code, long before anyone would
// give up waiting for it.
TEST(StartedProcess, ExitCodeOfAProgramThatEndsAtOnce) {
    auto started = platform::StartedProcess::start(platform::utf8_to_utf16(EXITING_CHILD));
    ASSERT_TRUE(started) << started.reason();
    std::optional<int> code;
    for (int k = 0; k < 1000 && !code; ++k) {
        code = started->exit_code();
        if (!code) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(code, 3);
    EXPECT_EQ(started->exit_code(), 3) << "kept once seen";
}

#ifndef _WIN32
// The program gets the null device for its standard streams and none of our other handles, so a
// pipeline around us ends when we do; it runs on when we stop watching, and leaves us no child.
TEST(StartedProcess, ProgramHoldsNothingOfOursAndOutlivesTheWatch) {
    nimbrel_test::ScratchDir scratch;
    const fs::path report = scratch.path() / "report";
    const fs::path program = scratch.path() / "renderer.sh";
    std::ofstream(program) << "#!/bin/sh\n"
                           << "(echo $$; for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done) > '"
                           << report.string() << ".part'\n"
                           << "mv '" << report.string() << ".part' '" << report.string() << "'\n"
                           << "exec sleep 60\n";
    fs::permissions(program, fs::perms::owner_all);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0) << "inheritable, as the host's own pipes are";
    std::string text;
    {
        auto started = platform::StartedProcess::start(wide(program));
        ASSERT_TRUE(started) << started.reason();
        for (int k = 0; k < 1000 && !fs::exists(report); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        text = nimbrel_test::read_file(report);
        EXPECT_EQ(started->exit_code(), std::nullopt) << "still running";
    }
    const pid_t program_id = std::stoi(text);
    EXPECT_EQ(text.substr(text.find('\n') + 1), "/dev/null\n/dev/null\n/dev/null\n");
    ::close(pipe_ends[1]);
    pollfd end = {pipe_ends[0], POLLIN, 0};
    EXPECT_EQ(::poll(&end, 1, 5000), 1) << "the program holds our pipe open";
    ::close(pipe_ends[0]);
    EXPECT_TRUE(platform::process_exists(program_id));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child of ours is left";
    ::kill(program_id, SIGKILL);
}
#else
TEST(StartedProcess, ProgramHoldsNothingOfOursAndOutlivesTheWatch) {
    GTEST_SKIP() << "the program's streams are read through /proc, which only Linux has";
}
#endif

} // namespace
