// The conversion context: one per process, holding references to the host's objects.
#include "convert/FusionExporter.h"
#include "sim/SimApplication.h"

#include <gtest/gtest.h>

using namespace adsk;

namespace {

class FusionExporterTest : public ::testing::Test {
protected:
    // The instance and the held handles are static and would outlive the test. They are released
    // here, while the fixture's application still exists, so the next test starts without them.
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
    // Counted after the held handles took their references, so the increase of one checked below
    // is the context's own.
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

    // Fills both sets of states, so that finding them empty in the next instance shows they were
    // not carried over.
    context.sent_states.add(PlacementStates::top, "Part", 0, std::make_shared<ComponentState>());
    context.current_states.add(PlacementStates::top, "Part", 0, std::make_shared<ComponentState>());
    FusionExporter::destroy_instance();
    EXPECT_EQ(app->refcount(), app_refs) << "the destructor releases the application";
    EXPECT_EQ(app->user_interface_->refcount(), ui_refs);

    // The new instance is judged by its contents, since it may well be given the address of the
    // destroyed one.
    FusionExporter& fresh = FusionExporter::instance();
    EXPECT_TRUE(fresh.sent_states.empty());
    EXPECT_TRUE(fresh.current_states.empty());
}

} // namespace

namespace {

/// One root component placed once, its state recording the measure.
PlacementStates states_with_measure(double measure) {
    auto state = std::make_shared<ComponentState>();
    state->area = measure;
    PlacementStates states;
    states.add(PlacementStates::top, "Shared", 0, state);
    // The same state is entered by placement and by name, as the last one whose bodies went out
    // under "Shared".
    states.bodies_by_name["Shared"] = state;
    return states;
}

/// The measure sent_states records for that component, NaN for none.
double sent_measure(const FusionExporter& context) {
    const ComponentState* state = context.sent_states.find_path({{"Shared", 0}});
    // NaN equals nothing, so a missing state fails a comparison with any expected measure instead
    // of passing for one.
    return state ? state->area : std::numeric_limits<double>::quiet_NaN();
}

const FusionExporter::TransferSettings millimetres_y_up{1000, 0};

} // namespace

// A target is a number for the renderer and the name of a model set. The first and third targets
// share the name "A" but not the number, which separates what one renderer confirmed from what
// another merely holds.
TEST(ComponentStateLifecycle, EachRenderersModelSetComparesAgainstWhatItConfirmed) {
    FusionExporter context(nullptr, nullptr);
    const FusionExporter::ModelSetTarget a_in_first{11, "A"}, b_in_second{12, "B"},
        a_in_third{13, "A"};
    // One whole transfer. prepare_transfer picks the states to compare with, the assignment stands
    // in for a build, and confirm_transfer files those current states under the target, so they
    // must be set before it.
    auto deliver = [&](const FusionExporter::ModelSetTarget& target, bool held, double measure) {
        context.prepare_transfer(target, held, millimetres_y_up);
        context.current_states = states_with_measure(measure);
        context.confirm_transfer(target, millimetres_y_up);
    };
    deliver(a_in_first, false, 1);
    deliver(b_in_second, false, 2);

    // Back to A: the states B's renderer confirmed play no part.
    context.prepare_transfer(a_in_first, true, millimetres_y_up);
    // The answer is 1 and not 2, although B was confirmed last.
    EXPECT_EQ(sent_measure(context), 1);

    // Another renderer holding a model set of that name never received anything from us.
    context.prepare_transfer(a_in_third, true, millimetres_y_up);
    EXPECT_TRUE(context.sent_states.empty());

    // A renderer that does not hold the model set gets everything, and no renderer's earlier
    // copy of it is trusted again.
    context.prepare_transfer(a_in_third, false, millimetres_y_up);
    EXPECT_TRUE(context.sent_states.empty());
    EXPECT_EQ(context.confirmed_states.count(a_in_first), 0u);
    // Only entries for the name "A" are dropped, so B's confirmed states remain usable.
    EXPECT_EQ(context.confirmed_states.count(b_in_second), 1u);
}

TEST(ComponentStateLifecycle, AForgottenTransferOrOtherSettingsMeanEverythingIsSentAgain) {
    FusionExporter context(nullptr, nullptr);
    const FusionExporter::ModelSetTarget target{11, "A"}, other{12, "B"};
    for (const auto& confirmed : {target, other}) {
        context.prepare_transfer(confirmed, false, millimetres_y_up);
        context.current_states = states_with_measure(1);
        context.confirm_transfer(confirmed, millimetres_y_up);
    }
    context.prepare_transfer(target, true, millimetres_y_up);
    // Shows that the confirmed states are found under the original settings, so the empty results
    // below come from what is changed next.
    EXPECT_EQ(sent_measure(context), 1);

    // The two variants each differ from the confirmed settings in one field, so either field alone
    // has to be enough to discard the comparison.
    for (const FusionExporter::TransferSettings& changed :
         {FusionExporter::TransferSettings{1000.0f / 25.4f, 0},
          FusionExporter::TransferSettings{1000, 1}}) {
        context.prepare_transfer(target, true, changed);
        EXPECT_TRUE(context.sent_states.empty());
    }

    // After this the target is prepared with its original settings and reported as held, which
    // leaves the forgetting as the reason that everything is sent again.
    context.forget_transfer(target);
    context.prepare_transfer(target, true, millimetres_y_up);
    EXPECT_TRUE(context.sent_states.empty());
    context.prepare_transfer(other, true, millimetres_y_up);
    EXPECT_EQ(sent_measure(context), 1) << "only the transfer in doubt is forgotten";
}
