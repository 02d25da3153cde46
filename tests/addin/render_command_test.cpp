// The render command over a live connection with fake services: what it does when the first
// connection attempt fails and the command's own attempt connects, and when both fail.
#include "addin/RenderCommand.h"
#include "convert/FusionExporter.h"
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/fake_live_link.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sim/SimApplication.h"
#include "support/sim_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nimbrel_test;

namespace {

// Drives render_scene against a scripted renderer query and fake link services, then judges it by
// the call log, the host's message boxes and the exporter context. The fixture owns the document,
// context, log and scene API, while each click builds its own query, services and factory, so what
// a test carries from one click to the next lies in the fixture's members. The instance lists
// script whether a renderer is running, and the launches flag whether one can be started.
const std::string no_renderer = instances({});
const std::string renderer_on_9001 = instances({instance(7, 11, 9001)});

class RenderCommandLink : public ::testing::Test {
protected:
    RenderCommandLink() {
        // The design is in millimetres while the host's lengths are in centimetres, so a completed
        // render leaves a length scale of 10 (1 cm = 10 mm).
        nimbrel_test::add_unit_triangle(
            document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bench")
                ->root_->add_body("Top")
                ->add_face());
    }

    /// One click over the scripted services: two instance-list reads per started renderer.
    void render(std::vector<std::optional<std::string>> instance_lists, bool launches) {
        // The key 11 is the number in renderer_on_9001 and in the ModelSetTarget further down; a
        // change to one has to reach the others.
        ScriptedQueryApi query(log, std::move(instance_lists), {{11, empty_scene}});
        FakeLiveLink services(log, &scene, &query, launches, PortRange{});
        qor::RepeatLinkFactory factory(services, 2, 0);
        render_scene(context, document, factory);
    }

    // Declaration order matters: the document and context are made from the application and the
    // scene API takes the log, so each follows what it is built from.
    adsk::sim::InstalledApplication application;
    adsk::core::Ptr<adsk::sim::SimDocument> document = application->add_document("Bench v2");
    FusionExporter context{application->user_interface_, application.application};
    CallLog log;
    LinkSceneApi scene{log, {9001}};
};

TEST_F(RenderCommandLink, AConnectionOnTheSecondAttemptSendsThroughAFreshlyBoundLayer) {
    // The first attempt uses up both empty lists and fails. The second reads the third list, finds
    // the renderer at once and connects without starting another, hence one launch and one connect
    // in the log.
    render({no_renderer, no_renderer, renderer_on_9001}, true);

    EXPECT_TRUE(application->user_interface_->message_boxes.empty());
    ASSERT_NE(context.object_layer, nullptr);
    EXPECT_EQ(context.object_layer->api(), &scene);
    EXPECT_EQ(count_of(log, "launch(7, 8) -> true"), 1u);
    EXPECT_EQ(count_of(log, "connect(localhost, 9001, 4) -> true"), 1u);
    EXPECT_NE(context.sent_states.find_path({{"Bench", 0}}), nullptr)
        << "the tree was built and sent";
    EXPECT_EQ(context.length_scale, 10.0f);
}

TEST_F(RenderCommandLink, NoConnectionShowsTheReasonAndLeavesTheContextAsItWas) {
    // A render of this document would replace these values: its millimetre design gives a length
    // scale of 10, not 4, and its tree holds Bench, not Earlier.
    context.unit_scale = 3.0f;
    context.length_scale = 4.0f;
    context.sent_states.add(PlacementStates::top, "Earlier", 0, std::make_shared<ComponentState>());

    render({no_renderer}, false);

    const auto& boxes = application->user_interface_->message_boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Live link failed. Reason: \"Failed to connect. Unabled to launch "
                             "Nimbrel. Please check your Nimbrel installation.\"\nthe fake "
                             "starts nothing");
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].buttons, adsk::core::OKButtonType);
    EXPECT_EQ(boxes[0].icon, adsk::core::NoIconIconType);
    // The command's own attempt repeats the whole procedure, the start included.
    EXPECT_EQ(count_of(log, "launch(7, 8) -> false"), 2u);
    EXPECT_EQ(count_of(log, "connect(localhost, 9001, 4) -> true"), 0u);
    EXPECT_EQ(context.unit_scale, 3.0f);
    EXPECT_EQ(context.length_scale, 4.0f);
    EXPECT_EQ(context.sent_states.size(), 1u);
    EXPECT_TRUE(context.current_states.empty());
}

TEST_F(RenderCommandLink, AnUnconfirmedTransferIsShownAndSentAgainByTheNextClick) {
    const std::string holding_bench =
        "<scene_info><scene><modelsets><modelset name=\"Bench\"/></modelsets></scene></scene_info>";
    // Each click gets fresh services and its own answer about what the renderer holds; only the
    // context and the scene API remember the clicks before it.
    auto click = [&](const std::string& scene_answer) {
        ScriptedQueryApi query(log, {renderer_on_9001}, {{11, scene_answer}});
        FakeLiveLink services(log, &scene, &query, true, PortRange{});
        qor::RepeatLinkFactory factory(services, 2, 0);
        render_scene(context, document, factory);
    };
    click(empty_scene);
    // A copy, because the later clicks replace the states in the context.
    const FusionExporter::ComponentStates confirmed = context.sent_states;
    ASSERT_NE(confirmed.find_path({{"Bench", 0}}), nullptr);

    // The new design keeps the name Bench, so its state sits at the same path as before and only
    // its content differs.
    document->products_->items.clear();
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bench")
        ->root_->add_body("Changed");
    scene.confirms = false;
    click(holding_bench);

    // A reference to the live list: after the third click its size is still 1, which shows that
    // the confirmed transfer added no message.
    const auto& boxes = application->user_interface_->message_boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Live link failed. Reason: \"The renderer did not confirm that it "
                             "received the scene, so it may not show the latest design. Render "
                             "again to send the changes once more.\"");
    const FusionExporter::ModelSetTarget target{11, "Bench"};
    EXPECT_EQ(context.confirmed_states.count(target), 0u)
        << "the renderer may hold all of it, part of it or none: nothing counts as sent";

    scene.confirms = true;
    click(holding_bench);
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(context.confirmed_states.count(target), 1u);
    EXPECT_TRUE(context.confirmed_states.at(target)
                    .states.find_path({{"Bench", 0}})
                    ->differs_from(*confirmed.find_path({{"Bench", 0}})));
    EXPECT_EQ(context.sent_states.places(), context.current_states.places());
}

// The command's own factory gives a started renderer 19 pauses of a second to show up, on each
// of its two attempts; the host's dialog may take each pause in slices.
TEST_F(RenderCommandLink, AStartedRendererIsAwaitedWithTheProductsPauses) {
    // This overload is handed the services instead of a factory, so the command's own retry count
    // and pause length are what gets measured.
    ScriptedQueryApi query(log, {no_renderer}, {});
    FakeLiveLink services(log, &scene, &query, true, PortRange{});
    render_scene(context, document, services);

    // Launches, and the time paused between two looks at the renderers.
    std::vector<std::string> waits;
    // Slices add up until the next look or launch: four calls of pause(250) become one "wait
    // 1000". Two looks with no pause between them leave no entry.
    int paused = 0;
    auto end_pause = [&] {
        if (paused > 0) {
            waits.push_back("wait " + std::to_string(paused));
        }
        paused = 0;
    };
    for (const std::string& call : log) {
        if (call.rfind("pause(", 0) == 0) {
            // The prefix "pause(" is six characters long, and stoi stops at the first character
            // after the digits.
            paused += std::stoi(call.substr(6));
        } else if (call.rfind("instance_list(", 0) == 0 || call.rfind("launch(", 0) == 0) {
            end_pause();
            if (call.rfind("launch(", 0) == 0) {
                waits.push_back(call);
            }
        }
    }
    // A pause at the very end of the log has no look or launch after it to close it.
    end_pause();
    std::vector<std::string> expected;
    // Two attempts of one launch and 19 waits make 40 entries, in exactly this order.
    for (int attempt = 0; attempt < 2; ++attempt) {
        expected.push_back("launch(7, 8) -> true");
        expected.insert(expected.end(), 19, "wait 1000");
    }
    EXPECT_EQ(waits, expected);
}

// 4660 is 1 * 4096 + 2 * 256 + 3 * 16 + 4, so 0x1234. The second value pins lower-case digits.
TEST(ClientIdentification, NamesTheProcessIdInHexadecimal) {
    EXPECT_EQ(client_identification(4660), "Fusion 360, 0x1234");
    EXPECT_EQ(client_identification(0x7fffabcd), "Fusion 360, 0x7fffabcd");
}

// Without a user interface there is no message box to carry the reason, so the failure has to
// reach the caller as an exception.
TEST_F(RenderCommandLink, NoConnectionAndNoUserInterfaceRaisesTheHostsError) {
    context.user_interface = nullptr;
    EXPECT_THROW(render({no_renderer}, false), std::exception);
}

} // namespace
