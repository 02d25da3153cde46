// The export command's dialog inside the host: its check boxes show the user's last choices, and
// those choices outlive a stop and a start of the add-in.
#include "addin/AddinLifecycle.h"
#include "sim/SimApplication.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/sim_meshes.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using adsk::core::Ptr;
using adsk::sim::SimBoolValueCommandInput;

namespace {

namespace fs = std::filesystem;

// The tests reach the export only through a click on the control with this id, so what they check
// includes the command's own path from click to file.
constexpr const char* export_control = "nimBrel7ExportCommandOnPanelCPP";

class ExportDialog : public ::testing::Test {
protected:
    // Places one part twice so that the choice to define repeated parts once has something to act
    // on; whether the file holds "#define object" then tells which way the choice went.
    ExportDialog() {
        auto document = application->add_document("Bench");
        auto design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bench");
        auto part = design->add_component("Leg", 1, 1);
        nimbrel_test::add_unit_triangle(part->add_body("Leg")->add_face());
        design->root_->add_occurrence(part);
        design->root_->add_occurrence(part);
        application->active_document_ = document;
        // ASSERT_TRUE cannot stand here, as it returns from the function and a constructor does
        // not allow that.
        EXPECT_TRUE(start_addin());
    }
    // Runs before the members are destroyed, so the add-in stops while the host and the settings
    // folder still exist.
    ~ExportDialog() override { stop_addin(); }

    /// Clicks the export control; the dialog answers with `answer` and the file dialog with the
    /// returned file.
    fs::path click(adsk::sim::CommandDialogAnswer answer) {
        // A new name for each click, export1.nbs and then export2.nbs, keeps an earlier export for
        // comparison.
        const fs::path file = scratch.path() / ("export" + std::to_string(++clicks) + ".nbs");
        // Both answers must be queued before the click, because the dialogs open during it. An
        // empty map accepts the boxes as shown, while nullopt cancels.
        ui().command_dialog_answers.push_back(std::move(answer));
        ui().file_dialog_answers.push_back(file.string());
        ui().click(export_control);
        return file;
    }

    /// The check boxes of the last dialog, each with its label and the value the user left.
    std::vector<std::pair<std::string, bool>> check_boxes() {
        std::vector<std::pair<std::string, bool>> boxes;
        // Needs an earlier click, since back() requires a list that is not empty.
        for (const auto& input : ui().commands.back()->inputs_->items) {
            boxes.emplace_back(input->name_, input->value_);
        }
        return boxes;
    }

    adsk::sim::SimUserInterface& ui() { return *application->user_interface_; }

    // Declared before the application, so it is constructed first and destroyed last.
    nimbrel_test::OwnUserSettingsFolder settings;
    adsk::sim::InstalledApplication application;
    nimbrel_test::ScratchDir scratch;
    int clicks = 0;
};

using Boxes = std::vector<std::pair<std::string, bool>>;

TEST_F(ExportDialog, TheChoicesShowAgainAfterAStopAndAStart) {
    const fs::path first = click(std::map<std::string, bool>{{"define_repeated_parts_once", true}});
    EXPECT_EQ(check_boxes(),
              (Boxes{{"Define repeated parts once", true}, {"Check texture files", false}}));
    EXPECT_NE(nimbrel_test::read_file(first).find("#define object"), std::string::npos);

    ASSERT_TRUE(stop_addin());
    ASSERT_TRUE(start_addin());
    const fs::path second = click(std::map<std::string, bool>{});
    EXPECT_EQ(check_boxes(),
              (Boxes{{"Define repeated parts once", true}, {"Check texture files", false}}));
    // Equal bytes show that the remembered choice reaches the export and not just the check box.
    EXPECT_EQ(nimbrel_test::read_file(second), nimbrel_test::read_file(first));
}

TEST_F(ExportDialog, ADamagedSettingsFileLeavesBothOff) {
    // An output stream does not create missing folders, and its failure to open would go unnoticed
    // here.
    fs::create_directories(settings.settings_file().parent_path());
    // The add-in is already running by now, so only a read after its start can meet this text. The
    // temporary stream closes at the end of the statement, before the click.
    std::ofstream(settings.settings_file()) << "define_repeated_parts_once=perhaps\n";
    const fs::path file = click(std::map<std::string, bool>{});
    EXPECT_EQ(check_boxes(),
              (Boxes{{"Define repeated parts once", false}, {"Check texture files", false}}));
    EXPECT_EQ(nimbrel_test::read_file(file).find("#define object"), std::string::npos);
}

TEST_F(ExportDialog, CancellingTheDialogExportsNothingAndKeepsTheChoices) {
    click(std::map<std::string, bool>{{"check_texture_files", true}});
    const fs::path file = click(std::nullopt);
    EXPECT_FALSE(fs::exists(file));
    // The one file dialog belongs to the first click; the cancelled one must not get as far as
    // asking for a file.
    EXPECT_EQ(ui().file_dialogs.size(), 1u);
    click(std::map<std::string, bool>{});
    EXPECT_EQ(check_boxes(),
              (Boxes{{"Define repeated parts once", false}, {"Check texture files", true}}));
}

} // namespace
