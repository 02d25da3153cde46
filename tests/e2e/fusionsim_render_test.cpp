// fusionsim render run as a user runs it: the add-in library in a process of its own starts the
// stand-in renderer on the first click and sends only what changed on the second. What the
// renderer received is held to the same expectations as the render command's own tests.
#include "StubState.h"
#include "livelink/registry_install.h"
#include "platform/environment.h"
#include "run_program.h"
#include "support/file_bytes.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct PrintedTransfer {
    std::string renderer;
    std::string line;
    std::string summary;
};

/// The transfers that fusionsim printed after its clicks or edits: the line of each, and with
/// --tree its summary unindented.
std::vector<PrintedTransfer> printed_transfers(std::string out) {
    std::erase(out, '\r');
    const std::regex heading(R"(  renderer (\d+) received transfer \d+(?:, [^:]*)?: (.*))");
    std::vector<PrintedTransfer> transfers;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, heading)) {
            transfers.push_back({match[1], match[2], ""});
        } else if (line.starts_with("    ") && !transfers.empty()) {
            transfers.back().summary += line.substr(4) + "\n";
        }
    }
    return transfers;
}

/// The identification names fusionsim's process, which only it knows.
std::string without_process_id(const std::string& summary) {
    return std::regex_replace(summary, std::regex("Fusion 360, 0x[0-9a-f]+"),
                              "Fusion 360, <this process>");
}

/// The registry that fusionsim and its renderers read, removed again however the test ends.
class SharedRegistry {
public:
    explicit SharedRegistry(fs::path file) : file_(std::move(file)) {
        nimbrel_test::install_shared_registry_file(file_);
    }
    ~SharedRegistry() { nimbrel_test::remove_shared_registry(file_); }
    SharedRegistry(const SharedRegistry&) = delete;
    SharedRegistry& operator=(const SharedRegistry&) = delete;

private:
    fs::path file_;
};

/// A scratch folder whose registry names the stand-in, for fusionsim and the renderers it starts.
class StandInSession {
public:
    StandInSession()
        : registry_file_(scratch_.path() / "nimbrel.reg"),
          written_(livestub::write_registry_file(registry_file_, scratch_.path() / "resources")),
          registry_(registry_file_), state_(livestub::state_folder()) {
        // A renderer that outlives a crashed test still goes away on its own.
        platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "120");
    }
    bool ready() const { return written_ && state_ == scratch_.path() / "resources" / "livestub"; }
    const nimbrel_test::ScratchDir& scratch() const { return scratch_; }
    const fs::path& state() const { return state_; }

private:
    nimbrel_test::ScratchDir scratch_{"nimbrel-fusionsim-render"};
    fs::path registry_file_;
    bool written_;
    SharedRegistry registry_;
    fs::path state_;
};

const std::string gearbox = NIMBREL_SOURCE_DIR "/tests/fixtures/designs/gearbox.json";

/// fusionsim printed, with --tree, two transfers of the gearbox to one renderer: all of it, then
/// the groups of an unchanged design.
void expect_full_send_then_unchanged(const std::string& out) {
    const std::vector<PrintedTransfer> transfers = printed_transfers(out);
    ASSERT_EQ(transfers.size(), 2u) << out;
    EXPECT_EQ(transfers[1].renderer, transfers[0].renderer);
    nimbrel_test::expect_golden("e2e/first_click.txt", without_process_id(transfers[0].summary));
    nimbrel_test::expect_golden("e2e/unchanged_click.txt",
                                without_process_id(transfers[1].summary));
}

TEST(FusionsimRender, FirstClickStartsTheRendererAndTheSecondSendsOnlyChanges) {
    StandInSession session;
    ASSERT_TRUE(session.ready());
    nimbrel_test::Finished result =
        nimbrel_test::run(session.scratch(), FUSIONSIM, {"render", "--tree", gearbox, gearbox});

    // fusionsim leaves the renderer running, as a user's host would.
    const std::vector<livestub::RendererInfo> renderers =
        livestub::running_renderers(session.state());
    for (const livestub::RendererInfo& renderer : renderers) {
        EXPECT_TRUE(livestub::stop_renderer(session.state(), renderer.process_id, 10000));
    }

    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(renderers.size(), 1u);
    expect_full_send_then_unchanged(result.out);
}

// Without --tree one line per transfer; --stop-renderers stops the renderer the clicks started.
TEST(FusionsimRender, PrintsALinePerTransferAndStopsTheRenderersItStarted) {
    StandInSession session;
    ASSERT_TRUE(session.ready());
    nimbrel_test::Finished result = nimbrel_test::run(
        session.scratch(), FUSIONSIM, {"render", "--stop-renderers", gearbox, gearbox});

    const std::vector<livestub::RendererInfo> left = livestub::running_renderers(session.state());
    for (const livestub::RendererInfo& renderer : left) {
        livestub::stop_renderer(session.state(), renderer.process_id, 10000);
    }
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_TRUE(left.empty()) << result.out;
    const std::vector<PrintedTransfer> transfers = printed_transfers(result.out);
    ASSERT_EQ(transfers.size(), 2u) << result.out;
    const std::regex counts(R"((\d+) groups, (\d+) objects, (\d+) triangles, (\d+) bytes(.*))");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_match(transfers[0].line, first, counts)) << transfers[0].line;
    ASSERT_TRUE(std::regex_match(transfers[1].line, second, counts)) << transfers[1].line;
    EXPECT_NE(first[2], "0");
    EXPECT_NE(first[3], "0");
    EXPECT_EQ(first[5], "");
    EXPECT_EQ(second[2], "0");
    EXPECT_EQ(second[3], "0");
    EXPECT_EQ(second[5], ", only groups");
    EXPECT_LT(std::stoull(second[4]), std::stoull(first[4]));
    EXPECT_EQ(result.out.find("\n    "), std::string::npos) << "no tree without --tree";
    EXPECT_NE(result.out.find("stopped the stand-in renderer " + transfers[0].renderer +
                              " that the clicks started"),
              std::string::npos)
        << result.out;
}

// A click whose box says the live link failed is a failure, even when the renderer recorded what
// it received.
TEST(FusionsimRender, AMessageBoxMakesTheRenderFail) {
#ifdef _WIN32
    GTEST_SKIP() << "under Wine a fault set on the running stand-in renderer can meet its own read "
                    "of the fault file (a sharing violation) and be lost";
#endif
    StandInSession session;
    ASSERT_TRUE(session.ready());
    nimbrel_test::Finished first =
        nimbrel_test::run(session.scratch(), FUSIONSIM, {"render", gearbox});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::vector<livestub::RendererInfo> renderers =
        livestub::running_renderers(session.state());
    ASSERT_EQ(renderers.size(), 1u);
    ASSERT_TRUE(livestub::set_fault(session.state(), renderers[0].process_id, "never-acknowledge"));
    platform::set_environment_variable("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS", "500");
    nimbrel_test::Finished unconfirmed =
        nimbrel_test::run(session.scratch(), FUSIONSIM, {"render", gearbox});
    platform::set_environment_variable("NIMBREL_LIVESTUB_ACKNOWLEDGE_MS", "");
    EXPECT_TRUE(livestub::stop_renderer(session.state(), renderers[0].process_id, 10000));

    EXPECT_NE(unconfirmed.status, 0) << unconfirmed.out;
    EXPECT_NE(unconfirmed.out.find("received transfer"), std::string::npos) << unconfirmed.out;
    EXPECT_NE(unconfirmed.out.find("  message box: Live link failed. Reason: \"The renderer did "
                                   "not confirm"),
              std::string::npos)
        << unconfirmed.out;
}

TEST(FusionsimRender, UnknownOptionIsRefused) {
    nimbrel_test::ScratchDir scratch{"nimbrel-fusionsim-render"};
    nimbrel_test::Finished result =
        nimbrel_test::run(scratch, FUSIONSIM, {"render", "--trees", gearbox});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("usage: fusionsim export"), std::string::npos) << result.err;
}

// Edits further apart than the quiet interval each reach the renderer by themselves, exactly as
// clicks would have sent them; live update is left off again as it was found.
TEST(FusionsimLive, EditsSlowerThanTheQuietIntervalEachGoOutAsAClickWouldSendThem) {
    StandInSession session;
    ASSERT_TRUE(session.ready());
    const nimbrel_test::OwnUserSettingsFolder settings;
    nimbrel_test::Finished result = nimbrel_test::run(
        session.scratch(), FUSIONSIM,
        {"live", "--tree", "--stop-renderers", gearbox, gearbox, "--every", "1500"});

    ASSERT_EQ(result.status, 0) << result.out << result.err;
    expect_full_send_then_unchanged(result.out);
    const std::string remembered = nimbrel_test::read_file(settings.settings_file());
    EXPECT_NE(remembered.find("live_update=off"), std::string::npos) << remembered;
}

} // namespace
