// The conversion context: one per process, holding references to the host's objects.
#include "convert/FusionExporter.h"
#include "sim/SimApplication.h"

#include <gtest/gtest.h>

using namespace adsk;

namespace {

class FusionExporterTest : public ::testing::Test {
protected:
    void TearDown() override {
        FusionExporter::destroy_instance();
        FusionExporter::held_application = nullptr;
        FusionExporter::held_user_interface = nullptr;
    }

    sim::InstalledApplication app;
};

TEST_F(FusionExporterTest, InstanceIsCreatedOnceFromTheHeldHandles) {
    FusionExporter::held_application = app.application;
    FusionExporter::held_user_interface = app->user_interface_;
    const int app_refs = app->refcount();
    const int ui_refs = app->user_interface_->refcount();

    FusionExporter& context = FusionExporter::instance();
    EXPECT_EQ(&FusionExporter::instance(), &context);
    EXPECT_EQ(context.application, app.application);
    EXPECT_EQ(context.user_interface, app->user_interface_);
    EXPECT_EQ(app->refcount(), app_refs + 1);
    EXPECT_EQ(app->user_interface_->refcount(), ui_refs + 1);
    EXPECT_FALSE(context.object_layer);
    EXPECT_TRUE(context.sent_states.empty());
    EXPECT_TRUE(context.current_states.empty());

    context.sent_states["Part"] = ComponentState();
    context.current_states["Part"] = ComponentState();
    FusionExporter::destroy_instance();
    EXPECT_EQ(app->refcount(), app_refs) << "the destructor releases the application";
    EXPECT_EQ(app->user_interface_->refcount(), ui_refs);

    FusionExporter& fresh = FusionExporter::instance();
    EXPECT_TRUE(fresh.sent_states.empty());
    EXPECT_TRUE(fresh.current_states.empty());
}

} // namespace

namespace {

ComponentState state_with_measure(double measure) {
    ComponentState state;
    state.measure1 = measure;
    return state;
}

} // namespace

TEST(ComponentStateLifecycle, EachRenderersModelSetComparesAgainstWhatItConfirmed) {
    FusionExporter context(nullptr, nullptr);
    const FusionExporter::ModelSetTarget a_in_first{11, "A"}, b_in_second{12, "B"},
        a_in_third{13, "A"};
    auto deliver = [&](const FusionExporter::ModelSetTarget& target, bool held, double measure) {
        context.prepare_transfer(target, held);
        context.current_states = {{"Shared", state_with_measure(measure)}};
        context.confirm_transfer(target);
    };
    deliver(a_in_first, false, 1);
    deliver(b_in_second, false, 2);

    // Back to A: the states B's renderer confirmed play no part.
    context.prepare_transfer(a_in_first, true);
    ASSERT_EQ(context.sent_states.count("Shared"), 1u);
    EXPECT_EQ(context.sent_states.at("Shared").measure1, 1);

    // Another renderer holding a model set of that name never received anything from us.
    context.prepare_transfer(a_in_third, true);
    EXPECT_TRUE(context.sent_states.empty());

    // A renderer that does not hold the model set gets everything, and no renderer's earlier
    // copy of it is trusted again.
    context.prepare_transfer(a_in_third, false);
    EXPECT_TRUE(context.sent_states.empty());
    EXPECT_EQ(context.confirmed_states.count(a_in_first), 0u);
    EXPECT_EQ(context.confirmed_states.count(b_in_second), 1u);
}

TEST(ComponentStateLifecycle, AnUnconfirmedTransferLeavesTheConfirmedStates) {
    FusionExporter context(nullptr, nullptr);
    const FusionExporter::ModelSetTarget target{11, "A"};
    context.prepare_transfer(target, false);
    context.current_states = {{"Part", state_with_measure(1)}};
    context.confirm_transfer(target);
    EXPECT_EQ(context.sent_states.at("Part").measure1, 1);

    context.prepare_transfer(target, true);
    context.current_states = {{"Part", state_with_measure(2)}};
    // No confirmation: the next transfer compares against the first one's states.
    context.prepare_transfer(target, true);
    EXPECT_EQ(context.sent_states.at("Part").measure1, 1);
}
