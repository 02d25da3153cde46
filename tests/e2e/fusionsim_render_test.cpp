// fusionsim render run as a user runs it: the add-in library in a process of its own starts the
// stand-in renderer on the first click and sends only what changed on the second. What the
// renderer received is held to the same expectations as the render command's own tests.
#include "StubState.h"
#include "livelink/registry_install.h"
#include "platform/environment.h"
#include "run_program.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct PrintedTransfer {
    std::string renderer;
    std::string summary;
};

/// The transfers that fusionsim printed after its clicks, with their summaries unindented.
std::vector<PrintedTransfer> printed_transfers(std::string out) {
    std::erase(out, '\r');
    const std::regex heading(R"(  renderer (\d+) received transfer \d+:)");
    std::vector<PrintedTransfer> transfers;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, heading))
            transfers.push_back({match[1], ""});
        else if (line.starts_with("    ") && !transfers.empty())
            transfers.back().summary += line.substr(4) + "\n";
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

TEST(FusionsimRender, FirstClickStartsTheRendererAndTheSecondSendsOnlyChanges) {
    nimbrel_test::ScratchDir scratch{"nimbrel-fusionsim-render"};
    const fs::path registry_file = scratch.path() / "nimbrel.reg";
    ASSERT_TRUE(livestub::write_registry_file(registry_file, scratch.path() / "resources"));
    SharedRegistry registry(registry_file);
    const fs::path state = livestub::state_folder();
    ASSERT_EQ(state, scratch.path() / "resources" / "livestub");
    // A renderer that outlives a crashed test still goes away on its own.
    platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "120");

    const std::string design = NIMBREL_SOURCE_DIR "/tests/fixtures/designs/gearbox.json";
    nimbrel_test::Finished result =
        nimbrel_test::run(scratch, FUSIONSIM, {"render", design, design});

    // fusionsim leaves the renderer running, as a user's host would.
    const std::vector<livestub::RendererInfo> renderers = livestub::running_renderers(state);
    for (const livestub::RendererInfo& renderer : renderers)
        EXPECT_TRUE(livestub::stop_renderer(state, renderer.process_id, 10000));

    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(renderers.size(), 1u);
    const std::vector<PrintedTransfer> transfers = printed_transfers(result.out);
    ASSERT_EQ(transfers.size(), 2u) << result.out;
    EXPECT_EQ(transfers[1].renderer, transfers[0].renderer);
    nimbrel_test::expect_golden("e2e/first_click.txt", without_process_id(transfers[0].summary));
    nimbrel_test::expect_golden("e2e/unchanged_click.txt",
                                without_process_id(transfers[1].summary));
}

} // namespace
