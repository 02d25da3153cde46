// The live connection against renderers that are not there or do not listen: every attempt ends,
// in bounded time, with the reason the user reads.
#include "StubState.h"

#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/registry_fixture.h"
#include "platform/environment.h"
#include "platform/socket.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <chrono>
#include <future>

namespace {

using namespace nimbrel_test;

/// A start that only pretends: nothing runs, and nothing ends.
class PretendedRenderer final : public qor::StartedRenderer {
public:
    std::optional<int> exit_code() override { return std::nullopt; }
};

/// The installed live link, but starting a renderer only pretends to: what is left to try is the
/// port range of the registry.
class NoRendererStarts final : public qor::LiveLinkServices {
public:
    qor::qorScene_api* scene_api(int min_major, int max_major) override {
        return installed().scene_api(min_major, max_major);
    }
    qor::qorQuery_api* query_api(int min_major, int max_major) override {
        return installed().query_api(min_major, max_major);
    }
    void release_live() override { installed().release_live(); }
    qor::LaunchResult launch(int, int) override {
        return qor::LaunchResult(std::make_unique<PretendedRenderer>());
    }
    int live_link_ports(int& first, int& last, int min_major, int max_major) override {
        return installed().live_link_ports(first, last, min_major, max_major);
    }
    void pause(int) override {}

private:
    static qor::LiveLinkServices& installed() { return qor::installed_live_link(); }
};

class LiveLinkFaults : public testing::Test {
protected:
    void SetUp() override {
        platform::set_environment_variable("NIMBREL_LIVESTUB_STATE",
                                           (scratch_.path() / "state").string());
    }
    void TearDown() override {
        qor::qor_release_live();
        platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", "");
    }

    /// The stand-in installation with the live-link ports first to last.
    void configure_ports(unsigned first, unsigned last) {
        std::string registry = livestub::registry_text(scratch_.path() / "resources");
        ASSERT_FALSE(registry.empty());
        char ports[96];
        std::snprintf(ports, sizeof ports,
                      "\"LiveLinkPort\"=dword:%08x\n\"LiveLinkMaxPort\"=dword:%08x\n", first, last);
        use_registry_text(registry + ports, scratch_.path());
    }

    ScratchDir scratch_{"livelink-faults"};
    NoRendererStarts services_;
};

constexpr char no_port[] = "Failed to connect. Could not connect on any known port. Please check "
                           "your Nimbrel installation and Live Link settings.";

class NoListener : public LiveLinkFaults, public testing::WithParamInterface<unsigned> {};

// Refused connections on loopback come back at once, so even thousands of ports are a short scan.
TEST_P(NoListener, OnAnyConfiguredPort) {
    constexpr unsigned first_port = 21000;
    const unsigned count = GetParam();
    for (unsigned port = first_port; port < first_port + count; ++port) {
        if (platform::Socket::connect("127.0.0.1", port, 1000)) {
            GTEST_SKIP() << "something listens on port " << port;
        }
    }
    configure_ports(first_port, first_port + count - 1);
    qor::RepeatLinkFactory factory(services_, 2, 0);
    factory.set_version_range(7, 8);
    EXPECT_EQ(factory.api(), nullptr);
    EXPECT_EQ(factory.error_message(), no_port);
}

INSTANTIATE_TEST_SUITE_P(LiveLinkFaults, NoListener, testing::Values(1u, 5000u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param) + "_ports";
                         });

// A renderer that takes the connection and never reads fills the socket's buffers; the stand-in
// library's send timeout must end the transfer instead of blocking the host for good, and the
// transfer is not reported as delivered.
TEST_F(LiveLinkFaults, RendererThatNeverReadsCannotHoldTheHost) {
    platform::Socket listener = platform::Socket::listen_loopback(0);
    ASSERT_TRUE(listener);
    configure_ports(listener.local_port(), listener.local_port());

    auto transfer = std::async(std::launch::async, [this] {
        qor::RepeatLinkFactory factory(services_, 2, 0);
        factory.set_version_range(7, 8);
        qor::qorSceneapi_oo layer(factory);
        if (!factory.api()) {
            return factory.error_message();
        }
        layer.begin_group("Doc");
        // Far more than the buffers of both ends hold.
        layer.set_int_array("triangles", std::vector<int32_t>(32 << 20, 7));
        layer.end_group();
        return factory.finish() ? std::string() : factory.error_message();
    });
    platform::Socket silent = listener.accept(30000);
    EXPECT_TRUE(silent);
    // A bound against a hang, not a speed limit: the send timeout is a few seconds.
    ASSERT_EQ(transfer.wait_for(std::chrono::minutes(3)), std::future_status::ready)
        << "the transfer still blocks";
    EXPECT_EQ(transfer.get(), "The renderer did not confirm that it received the scene, so it may "
                              "not show the latest design. Render again to send the changes once "
                              "more.");
}

} // namespace
