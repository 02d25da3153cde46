// The live connection end to end: the real loader finds the stand-in library through a registry
// naming the built renderer, the connection starts the renderer, and what it received is read back.
#include "StubState.h"

#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/registry_fixture.h"
#include "platform/environment.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace nimbrel_test;
using livestub::RendererInfo;

struct Transfer {
    bool connected;
    bool matched;
    std::string error;
    /// The renderer acknowledged all of it.
    bool confirmed = false;
};

using SceneWriter = std::function<void(qor::qorSceneapi_oo&)>;

/// As the render command does: a new factory and object layer, connected, written and finished.
Transfer transfer(const std::string& model_set, const SceneWriter& write) {
    qor::RepeatLinkFactory factory;
    factory.set_version_range(7, 8);
    factory.set_model_set_name(model_set);
    factory.set_accept_any_instance(false);
    qor::qorSceneapi_oo layer(factory);
    if (!factory.api()) {
        return {false, false, factory.error_message()};
    }
    write(layer);
    const bool matched = factory.matched_model_set();
    const bool confirmed = factory.finish();
    return {true, matched, factory.error_message(), confirmed};
}

/// A document group with one component holding one mesh of `triangles` triangles.
SceneWriter document(const std::string& name, size_t triangles) {
    return [name, triangles](qor::qorSceneapi_oo& layer) {
        layer.api()->user_attribute("process identifier", "Fusion 360, 0x1234");
        layer.begin_group(name);
        layer.flags(1);
        layer.begin_group("Component:1");
        layer.flags(32769);
        layer.api()->begin_object("Body1", true);
        layer.api()->begin_geometry("triangles");
        layer.set_vector3f_array("vertices", {0, 0, 0, 1, 0, 0, 0, 1, 0});
        layer.set_int_array("triangles", std::vector<int32_t>(triangles * 3, 0));
        layer.api()->end_geometry();
        layer.api()->end_object();
        layer.end_group();
        layer.end_group();
    };
}

class LiveLinkEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        // A renderer that outlives an aborted test goes away on its own.
        platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "120");
        platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", "");
        platform::set_environment_variable("NIMBREL_LIVESTUB_DIE_AFTER_BYTES", "");
        std::string registry = livestub::registry_text(scratch_.path() / "resources");
        ASSERT_FALSE(registry.empty());
        use_registry_text(registry, scratch_.path());
        state_ = livestub::state_folder();
        ASSERT_EQ(state_, scratch_.path() / "resources" / "livestub");
        // The renderers that the connection starts may not see this process's registry.
        platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state_.string());
    }

    void TearDown() override {
        for (const RendererInfo& renderer : livestub::running_renderers(state_)) {
            EXPECT_TRUE(livestub::stop_renderer(state_, renderer.process_id, 5000));
        }
        platform::set_environment_variable("NIMBREL_LIVESTUB_DIE_AFTER_BYTES", "");
    }

    std::vector<RendererInfo> renderers() const { return livestub::running_renderers(state_); }

    std::string summary(const RendererInfo& renderer, int transfer) const {
        auto text = livestub::read_file(livestub::transfer_summary_path(
            livestub::renderer_folder(state_, renderer.process_id), transfer));
        return text.value_or("(no summary)");
    }

    /// A dead renderer's sockets are torn down by the system after the host has seen the reset,
    /// so its port may answer for a moment longer.
    bool no_renderer_answers_within(std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!renderers().empty()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    int transfers(const RendererInfo& renderer) const {
        return livestub::transfer_count(livestub::renderer_folder(state_, renderer.process_id));
    }

    ScratchDir scratch_{"livelink-e2e"};
    livestub::fs::path state_;
};

TEST_F(LiveLinkEndToEnd, StartsARendererThenFindsItByModelSet) {
    ASSERT_TRUE(renderers().empty());
    Transfer first = transfer("Doc", document("Doc", 2));
    ASSERT_TRUE(first.connected) << first.error;
    EXPECT_TRUE(first.confirmed) << first.error;
    EXPECT_FALSE(first.matched);
    std::vector<RendererInfo> running = renderers();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].major_version, 7);
    EXPECT_EQ(transfers(running[0]), 1);
    expect_golden("livestub/e2e_document.txt", summary(running[0], 1));

    Transfer second = transfer("Doc", document("Doc", 2));
    ASSERT_TRUE(second.connected) << second.error;
    EXPECT_TRUE(second.matched);
    ASSERT_EQ(renderers().size(), 1u);
    EXPECT_EQ(transfers(running[0]), 2);
    expect_golden("livestub/e2e_document.txt", summary(running[0], 2));

    // The renderer holds another document now, so a third one gets a renderer of its own.
    Transfer other = transfer("Other", document("Other", 1));
    ASSERT_TRUE(other.connected) << other.error;
    EXPECT_FALSE(other.matched);
    std::vector<RendererInfo> both = renderers();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(transfers(running[0]), 2);
    std::optional<livestub::ReceivedTransfer> latest = livestub::latest_transfer(state_);
    ASSERT_TRUE(latest);
    EXPECT_NE(latest->process_id, running[0].process_id);
    EXPECT_EQ(latest->transfer, 1);
    EXPECT_NE(latest->summary.find("group \"Other\" flags 1"), std::string::npos);
}

TEST_F(LiveLinkEndToEnd, RendererDyingMidTransferLeavesTheHostRunning) {
    platform::set_environment_variable("NIMBREL_LIVESTUB_DIE_AFTER_BYTES", "200");
    // Far more than the socket buffers hold, so the host is still sending when the renderer dies.
    Transfer doomed = transfer("Doc", document("Doc", 4'000'000));
    platform::set_environment_variable("NIMBREL_LIVESTUB_DIE_AFTER_BYTES", "");
    ASSERT_TRUE(doomed.connected) << doomed.error;
    EXPECT_FALSE(doomed.confirmed);
    EXPECT_TRUE(no_renderer_answers_within(std::chrono::seconds(10)));

    Transfer next = transfer("Doc", document("Doc", 2));
    ASSERT_TRUE(next.connected) << next.error;
    EXPECT_FALSE(next.matched);
    std::vector<RendererInfo> running = renderers();
    ASSERT_EQ(running.size(), 1u);
    expect_golden("livestub/e2e_document.txt", summary(running[0], 1));
}

TEST_F(LiveLinkEndToEnd, ClosedRendererMeansANewOne) {
    ASSERT_TRUE(transfer("Doc", document("Doc", 2)).connected);
    std::vector<RendererInfo> first = renderers();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(livestub::stop_renderer(state_, first[0].process_id, 5000));

    Transfer again = transfer("Doc", document("Doc", 2));
    ASSERT_TRUE(again.connected) << again.error;
    EXPECT_FALSE(again.matched);
    std::vector<RendererInfo> second = renderers();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].process_id, first[0].process_id);
}

TEST(LiveLinkWithoutInstallation, ReportsTheMissingSceneApi) {
    use_no_registry();
    Transfer none = transfer("Doc", document("Doc", 1));
    EXPECT_FALSE(none.connected);
    EXPECT_EQ(none.error, "Failed to connect. Could not get a scene api. Please check your Nimbrel "
                          "installation.\n");
}

} // namespace
