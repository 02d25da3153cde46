// Part of a test run in a child process as an unprivileged user where the suite runs as root.
#include "unprivileged.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace nimbrel_test {

#ifdef _WIN32

void run_unprivileged(const std::function<void()>& body) {
    body();
}

#else

namespace {

// How the child ended, as its exit status.
enum ChildOutcome { passed = 0, failed = 1, skipped = 2 };

/// The reason of the skip the running test recorded; empty when it recorded none.
std::string skip_reason() {
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
        if (result.GetTestPartResult(i).skipped()) {
            return result.GetTestPartResult(i).message();
        }
    }
    return {};
}

[[noreturn]] void end_child(int report, ChildOutcome outcome, const std::string& reason = {}) {
    if (!reason.empty() && ::write(report, reason.data(), reason.size()) < 0) {
        // The parent then skips without the reason; nothing better is left to do.
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(outcome);
}

[[noreturn]] void run_child(int report, const std::function<void()>& body) {
    const gid_t group = unprivileged_id;
    if (::setgroups(1, &group) != 0 || ::setgid(unprivileged_id) != 0 ||
        ::setuid(unprivileged_id) != 0) {
        end_child(report, skipped,
                  "cannot switch to user " + std::to_string(unprivileged_id) + ": " +
                      std::strerror(errno));
    }
    try {
        body();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "thrown as user " << unprivileged_id << ": " << error.what();
    } catch (...) {
        ADD_FAILURE() << "something that is no std::exception thrown as user " << unprivileged_id;
    }
    if (testing::Test::HasFailure()) {
        end_child(report, failed);
    }
    if (testing::Test::IsSkipped()) {
        end_child(report, skipped, skip_reason());
    }
    end_child(report, passed);
}

} // namespace

void run_unprivileged(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    int report[2];
    ASSERT_EQ(::pipe(report), 0) << std::strerror(errno);
    // What this process printed so far must not be printed again by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        run_child(report[1], body);
    }
    ::close(report[1]);
    ASSERT_GT(child, 0) << "cannot start a child: " << std::strerror(errno);
    std::string reason;
    char buffer[256];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            reason.append(buffer, size_t(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child running as user " << unprivileged_id
                                   << " ended with signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == skipped) {
        GTEST_SKIP() << "as user " << unprivileged_id << ": " << reason;
    }
    EXPECT_EQ(WEXITSTATUS(status), passed)
        << "the part run as user " << unprivileged_id << " failed (its failures are above)";
}

#endif

} // namespace nimbrel_test
