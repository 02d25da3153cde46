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

TEST_F(FusionExporterTest, ACommandAfterStopFindsNoUserInterface) {
    FusionExporter::held_application = app.application;
    FusionExporter& context = FusionExporter::instance();
    EXPECT_FALSE(context.user_interface);
    EXPECT_THROW(context.user_interface->createFileDialog(), std::exception);
    EXPECT_EQ(context.application, app.application);
}

TEST(FusionExporter, HoldsNoReferenceToMissingHandles) {
    FusionExporter context(nullptr, nullptr);
    EXPECT_FALSE(context.application);
    EXPECT_FALSE(context.user_interface);
}

} // namespace
