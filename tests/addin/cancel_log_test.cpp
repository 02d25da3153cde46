// A cancelled command in the log; its own executable, as the log file is opened once per process.
#include "addin/ExportCommand.h"
#include "addin/RenderCommand.h"
#include "convert/FusionExporter.h"
#include "livelink/registry_fixture.h"
#include "sim/SimApplication.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <regex>

TEST(CancelLog, ACancelledCommandIsNotedInTheLogAndShownNowhere) {
    nimbrel_test::ScratchDir scratch;
    // The fixture gets the scratch path, and the log is read back from below that same folder.
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    adsk::sim::InstalledApplication application;
    auto document = application->add_document("Bench");
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bench");
    FusionExporter context{application->user_interface_, application.application};
    auto& ui = *application->user_interface_;

    // The export is cancelled at the first event it lets the host process.
    ui.cancel_at_event = 1;
    ui.file_dialog_answers.push_back((scratch.path() / "bench.nbs").string());
    export_scene(context, document);
    // The event counter runs on across commands, so one past its present value is the render's
    // first event.
    ui.cancel_at_event = ui.events_processed + 1;
    render_scene(context, document);

    EXPECT_TRUE(ui.message_boxes.empty());
    // Cuts a position such as name:12 with the dash and word after it out of the log, so that the
    // expected texts do not depend on where the logging call stands.
    const std::string log =
        std::regex_replace(nimbrel_test::read_file(scratch.path() / "resources" / "sceneapi.log"),
                           std::regex(R"(\S+:\d+ - \S+ )"), "");
    EXPECT_NE(log.find("INFO:  Export to Nimbrel .nbs cancelled by the user"), std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO:  Render in Nimbrel 7 cancelled by the user"), std::string::npos)
        << log;
}
