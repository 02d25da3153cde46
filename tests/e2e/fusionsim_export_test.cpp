// fusionsim export run as a user runs it: a real process on design files, the scene file compared
// whole.

#include "platform/environment.h"
#include "run_program.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "support/small_file_system.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nimbrel_test::Finished;
using nimbrel_test::read_file;
using nimbrel_test::run;

namespace {

// The paths appended to this folder below start with their own slash.
const std::string source_dir = NIMBREL_SOURCE_DIR;

} // namespace

TEST(FusionsimExport, SmallAssemblyMatchesGolden) {
    nimbrel_test::ScratchDir scratch;
    fs::path output = scratch.path() / "hinge.nbs";
    Finished result =
        run(scratch, FUSIONSIM,
            {"export", source_dir + "/tests/fixtures/e2e/small_assembly.json", output.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // The match runs from the colon to the comma after the byte count, so the text before and
    // after it is not checked.
    EXPECT_NE(
        result.out.find(": 3 visible components, 3 visible bodies, 5 triangles, 2526 bytes, "),
        std::string::npos)
        << result.out;
    // Anything at all on standard error fails a successful export, a mere warning included.
    EXPECT_EQ(result.err, "");
    nimbrel_test::expect_golden("e2e/small_assembly.nbs", read_file(output));
}

TEST(FusionsimExport, CommittedExampleIsTheGeneratorsOutputAndExports) {
    nimbrel_test::ScratchDir scratch;
    fs::path generated = scratch.path() / "workbench.json";
    // The generator must succeed before its file is read, or the comparison below would report a
    // stale example when the generator itself had failed.
    ASSERT_EQ(run(scratch, EXAMPLEGEN, {generated.string()}).status, 0);
    const std::string example = source_dir + "/examples/workbench.json";
    // This comparison is an EXPECT, so a stale example still goes on to the export checks below.
    EXPECT_EQ(read_file(generated), read_file(example))
        << "examples/workbench.json is stale: regenerate it with examplegen";

    fs::path output = scratch.path() / "workbench.nbs";
    Finished result = run(scratch, FUSIONSIM, {"export", example, output.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(": 8 visible components, 8 visible bodies, 616 triangles, "),
              std::string::npos)
        << result.out;
    nimbrel_test::expect_golden("e2e/workbench.nbs", read_file(output));
}

// The thread count stays text because it goes unchanged into an environment variable and into the
// test's name.
class ExportWithThreads : public testing::TestWithParam<const char*> {};

// The export's text does not depend on how many threads format it.
TEST_P(ExportWithThreads, GoldensAtOneTwoAndSixteenFormattingThreads) {
    // Each pair holds a design path under source_dir and its golden file. The goldens are the ones
    // the tests above compare with, so a thread count that altered the text could not hide behind
    // a golden of its own.
    const std::pair<const char*, const char*> exports[] = {
        {"/tests/fixtures/e2e/small_assembly.json", "e2e/small_assembly.nbs"},
        {"/examples/workbench.json", "e2e/workbench.nbs"}};
    // fusionsim runs as its own process and has no option for this, so the count reaches it
    // through the environment it inherits.
    ASSERT_TRUE(platform::set_environment_variable("NIMBREL_EXPORT_THREADS", GetParam()));
    nimbrel_test::ScratchDir scratch;
    for (const auto& [design, golden] : exports) {
        // Both designs export to the same name; each file is compared before the next run replaces
        // it.
        const fs::path output = scratch.path() / "out.nbs";
        Finished result = run(scratch, FUSIONSIM, {"export", source_dir + design, output.string()});
        ASSERT_EQ(result.status, 0) << result.err;
        nimbrel_test::expect_golden(golden, read_file(output));
    }
    // The variable belongs to the whole test process, so it is emptied for the tests that run
    // after this one.
    ASSERT_TRUE(platform::set_environment_variable("NIMBREL_EXPORT_THREADS", ""));
}

INSTANTIATE_TEST_SUITE_P(FusionsimExport, ExportWithThreads, testing::Values("1", "2", "16"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique: "16" becomes "16_threads".
                             return std::string(info.param) + "_threads";
                         });

// Definitions first, then the tree whose placements refer to them; the choice is the user's until
// changed, in the next run of the add-in too.
TEST(FusionsimExport, RepeatedPartsDefinedOnceMatchGoldenAndTheChoiceIsRemembered) {
    // The option is remembered between runs, so the settings folder is set up before the first run
    // and the choice stays within this test.
    nimbrel_test::OwnUserSettingsFolder settings;
    nimbrel_test::ScratchDir scratch;
    const std::string design = source_dir + "/tests/fixtures/e2e/repeated_parts.json";
    const fs::path output = scratch.path() / "parts.nbs";
    Finished result =
        run(scratch, FUSIONSIM, {"export", "--option", "instancing=on", design, output.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    nimbrel_test::expect_golden("e2e/repeated_parts_instanced.nbs", read_file(output));

    // This run names no option: the second process has to produce the same instanced file from the
    // stored choice alone.
    const fs::path again = scratch.path() / "again.nbs";
    ASSERT_EQ(run(scratch, FUSIONSIM, {"export", design, again.string()}).status, 0);
    EXPECT_EQ(read_file(again), read_file(output));

    ASSERT_EQ(
        run(scratch, FUSIONSIM, {"export", "--option", "instancing=off", design, again.string()})
            .status,
        0);
    // Switching off has two effects to check: no definitions in the scene, and the new choice
    // stored. The settings file keeps it under another key than the command line's "instancing".
    EXPECT_EQ(read_file(again).find("#define object"), std::string::npos);
    EXPECT_NE(read_file(settings.settings_file()).find("define_repeated_parts_once=off"),
              std::string::npos);
}

namespace {

/// A run that must fail. In its arguments, "scratch/" begins a path in the test's scratch folder
/// and "good" stands for a design that exports.
struct FailingRunCase {
    const char* label;
    // These are kept unexpanded because the table is built before any scratch folder exists;
    // FailingRun::arguments() fills in the real paths when the test runs.
    std::vector<std::string> arguments;
    // A part of the expected standard error, not the whole of it.
    const char* message;
};

class FailingRun : public testing::TestWithParam<FailingRunCase> {
protected:
    // GoogleTest makes a new fixture for each case, so each gets its own two files. One is JSON
    // cut off inside an array, the other is valid JSON without documents, so they fail for
    // different reasons. Both streams are temporaries that close at the end of their statement,
    // which completes the files before fusionsim starts.
    FailingRun() {
        std::ofstream(scratch.path() / "broken.json") << "{\"documents\": [";
        std::ofstream(scratch.path() / "empty.json") << "{}";
    }

    std::vector<std::string> arguments() const {
        std::vector<std::string> arguments;
        for (const std::string& argument : GetParam().arguments) {
            if (argument == "good") {
                arguments.push_back(source_dir + "/tests/fixtures/e2e/small_assembly.json");
            } else if (argument.starts_with("scratch/")) {
                // "scratch/out.nbs" becomes "out.nbs" inside this test's scratch folder.
                // make_preferred() then gives the path the platform's own separators, as a user
                // there would type it.
                fs::path path = scratch.path() / argument.substr(std::string("scratch/").size());
                arguments.push_back(path.make_preferred().string());
            } else {
                // Commands, options and the empty output name pass through unchanged.
                arguments.push_back(argument);
            }
        }
        return arguments;
    }

    nimbrel_test::ScratchDir scratch;
};

} // namespace

TEST_P(FailingRun, ExitsNonZeroWithAClearMessage) {
    Finished result = run(scratch, FUSIONSIM, arguments());
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    // Usage text after a mistake belongs on standard error; only a requested --help prints it on
    // standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(scratch.path() / "out.nbs"));
}

// "no folder" is never created, which is what makes its output unwritable. "instancing=1" pairs a
// known option with a value it does not take, and the last case ends with --option so that nothing
// follows it.
INSTANTIATE_TEST_SUITE_P(
    FusionsimExport, FailingRun,
    testing::Values(
        FailingRunCase{"missing design file",
                       {"export", "scratch/none.json", "scratch/out.nbs"},
                       "none.json: cannot read the file"},
        FailingRunCase{
            "bad JSON", {"export", "scratch/broken.json", "scratch/out.nbs"}, "bad JSON"},
        FailingRunCase{
            "no document", {"export", "scratch/empty.json", "scratch/out.nbs"}, "holds no"},
        FailingRunCase{"unwritable output",
                       {"export", "good", "scratch/no folder/x.nbs"},
                       "could not open file: "},
        FailingRunCase{"empty output name",
                       {"export", "good", ""},
                       "fusionsim: the output file name is empty"},
        FailingRunCase{"unknown command",
                       {"frobnicate", "good", "scratch/out.nbs"},
                       "usage: fusionsim export [--option "},
        FailingRunCase{"unknown option",
                       {"export", "--option", "sharper=on", "good", "scratch/out.nbs"},
                       "usage: "},
        FailingRunCase{"option neither on nor off",
                       {"export", "--option", "instancing=1", "good", "scratch/out.nbs"},
                       "usage: "},
        FailingRunCase{
            "option without value", {"export", "good", "scratch/out.nbs", "--option"}, "usage: "}),
    nimbrel_test::LabelName());

// Help is an answer, not a mistake; a device takes the scene without a size; a full disk is a
// failure box that names the reason and the file.
TEST(FusionsimExport, HelpDeviceAndFullDisk) {
    nimbrel_test::ScratchDir scratch;
    Finished help = run(scratch, FUSIONSIM, {"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: fusionsim export", 0), 0u) << help.out;

    const std::string design = source_dir + "/examples/workbench.json";
    // Reasons for parts that cannot run on this machine gather here. The skip is raised only at
    // the end, because GTEST_SKIP returns at once and would drop the parts that can run.
    std::string skipped;
#ifdef _WIN32
    skipped += "the null device has no path of the file system here; ";
#else
    Finished device = run(scratch, FUSIONSIM, {"export", design, "/dev/null"});
    EXPECT_EQ(device.status, 0) << device.err;
    EXPECT_NE(device.out.find(" triangles, written to a device, "), std::string::npos)
        << device.out;
#endif
    nimbrel_test::SmallFileSystem disk(8);
    // An empty path means that no small file system could be had here, and why_not() gives the
    // reason for the skip message.
    if (disk.path().empty()) {
        skipped += disk.why_not();
    } else {
        const fs::path target = disk.path() / "workbench.nbs";
        Finished full = run(scratch, FUSIONSIM, {"export", design, target.string()});
        EXPECT_NE(full.status, 0);
        // The expected reason is that of closing the file, followed by the path and the system's
        // own text for ENOSPC. That text comes from strerror because its wording depends on the
        // platform.
        EXPECT_NE(full.err.find("message box: Export failed. Reason: \"could not close file\"\n" +
                                target.string() + ": " + std::strerror(ENOSPC)),
                  std::string::npos)
            << full.err;
        // A failed export must not leave a truncated scene under the name the user chose.
        EXPECT_FALSE(fs::exists(target));
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}
