// What the commands write into the log, and the log closed when the add-in stops; an executable of
// its own, as the log file is one per process.
#include "addin/AddinLifecycle.h"
#include "addin/ExportCommand.h"
#include "addin/RenderCommand.h"
#include "convert/FusionExporter.h"
#include "livelink/registry_fixture.h"
#include "log/Log.h"
#include "sim/SimApplication.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

/// The log without the source places and time stamps, which differ from run to run, and with the
/// line ends of every system as line feeds.
std::string log_lines(const std::filesystem::path& file) {
    return std::regex_replace(nimbrel_test::read_file(file), std::regex(R"(\S+:\d+ - \S+ |\r)"),
                              "");
}

} // namespace

TEST(CancelLog, ACancelledCommandIsNotedInTheLogAndShownNowhere) {
    nimbrel_test::ScratchDir scratch;
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    adsk::sim::InstalledApplication application;
    auto document = application->add_document("Bench");
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "Bench");
    FusionExporter context{application->user_interface_, application.application};
    auto& ui = *application->user_interface_;

    ui.cancel_at_event = 1;
    ui.file_dialog_answers.push_back((scratch.path() / "bench.nbs").string());
    export_scene(context, document);
    ui.cancel_at_event = ui.events_processed + 1;
    render_scene(context, document);

    EXPECT_TRUE(ui.message_boxes.empty());
    const std::string log = log_lines(scratch.path() / "resources" / "sceneapi.log");
    EXPECT_NE(log.find("INFO:  Export to Nimbrel .nbs cancelled by the user"), std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO:  Render in Nimbrel 7 cancelled by the user"), std::string::npos)
        << log;
}

// A body whose faces the host neither drew nor could calculate is named once, not once per face.
TEST(CommandLog, FacesLeftOutWithoutAMeshAreNamedOncePerBodyAndExport) {
    nimbrel_test::ScratchDir scratch;
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    logging::Output2FILE::close();
    adsk::sim::InstalledApplication application;
    auto document = application->add_document("Shell");
    auto shell = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Shell")
                     ->root_->add_body("Shell");
    for (int i = 0; i < 3; ++i) {
        shell->add_face();
    }
    FusionExporter context{application->user_interface_, application.application};
    application->user_interface_->file_dialog_answers.push_back(
        (scratch.path() / "shell.nbs").string());

    export_scene(context, document);

    EXPECT_EQ(log_lines(scratch.path() / "resources" / "sceneapi.log"),
              "WARNING:  body \"Shell\": faces left out without a mesh (none drawn by the host, "
              "none calculated): 3\n");
}

// A log left open would keep the file from being renamed or deleted while the host runs, and leak
// a handle on every reload of the add-in.
TEST(CommandLog, StopClosesTheLogSoThatItCanBeRenamed) {
    nimbrel_test::ScratchDir scratch;
    nimbrel_test::use_registry_fixture("live_install.reg", scratch.path());
    logging::Output2FILE::close();
    adsk::sim::InstalledApplication application;
    ASSERT_TRUE(start_addin());
    SCENEAPI_LOG(logging::LogLevel::Info) << "while running";
    const auto log = scratch.path() / "resources" / "sceneapi.log";
    ASSERT_TRUE(std::filesystem::exists(log));

    ASSERT_TRUE(stop_addin());
    std::error_code error;
    std::filesystem::rename(log, scratch.path() / "resources" / "old.log", error);
    EXPECT_FALSE(error) << error.message();
    SCENEAPI_LOG(logging::LogLevel::Info) << "after the stop";

    EXPECT_EQ(log_lines(scratch.path() / "resources" / "old.log"), "INFO:  while running\n");
    EXPECT_EQ(log_lines(log), "INFO:  after the stop\n") << "the next line opens it anew";
}
