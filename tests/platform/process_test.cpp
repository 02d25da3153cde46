// Starting a program that cannot run gives the system's reason back to the caller.
#include "platform/process.h"
#include "platform/unicode.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DetachedProcess, AStartThatCannotRunSaysWhy) {
    nimbrel_test::ScratchDir scratch;
    std::filesystem::create_directories(scratch.path() / "folder");
    for (const char* name : {"missing.exe", "folder"}) {
        const std::u8string path = (scratch.path() / name).u8string();
        platform::Status started = platform::start_detached_process(
            platform::utf8_to_utf16(std::string(path.begin(), path.end())));
        EXPECT_FALSE(started) << name;
        EXPECT_FALSE(started.reason().empty()) << name;
    }
}

} // namespace
