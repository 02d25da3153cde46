// The add-in stopped and started again as the host's add-ins dialog does it: the library is
// unloaded in between, which destroys its handler objects, while the host keeps whatever the add-in
// left in it.
#include "AddinHost.h"
#include "sim/DesignFile.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* const panel_render_id = "nimBrel7RenderCommandOnPanelCPP";

TEST(AddinRestart, StopThenRunGivesEachControlOneWorkingHandler) {
    AddinHost host(FUSIONSIM_ADDIN_LIBRARY);
    adsk::sim::load_design_file(host.application(), std::filesystem::path(NIMBREL_SOURCE_DIR) /
                                                        "tests/fixtures/designs/bracket.json");
    host.restart();

    adsk::sim::SimUserInterface& ui = *host.application().user_interface_;
    for (const auto& definition : ui.command_definitions_->items) {
        EXPECT_EQ(definition->command_created_->handler_count(), 1u) << definition->id_;
    }
    nimbrel_test::ScratchDir scratch;
    ui.file_dialog_answers.push_back((scratch.path() / "bracket.nbs").string());
    host.click(export_control_id);
    EXPECT_EQ(ui.file_dialogs.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "bracket.nbs"));
    ASSERT_EQ(ui.commands.size(), 1u);
    EXPECT_EQ(ui.commands.back()->execute_->handler_count(), 1u);
    // Without a document the render command does nothing, but its one run is there to see.
    host.application().active_document_ = nullptr;
    for (const char* id : {render_control_id, panel_render_id}) {
        SCOPED_TRACE(id);
        host.click(id);
        EXPECT_EQ(ui.commands.back()->execute_->handler_count(), 1u);
    }
    EXPECT_TRUE(ui.message_boxes.empty());
}

} // namespace
