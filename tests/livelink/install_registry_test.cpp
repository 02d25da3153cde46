// Finding the renderer's installation in the registry: selection by version range, folders, ports,
// and starting the renderer.
#include "StubState.h"

#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "livelink/child_processes.h"
#include "livelink/live_link_ports.h"
#include "livelink/registry_fixture.h"
#include "platform/environment.h"
#include "support/case_names.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace nimbrel_test;
using qor::install_registry;

struct Selection {
    const char* fixture;
    int min_version;
    int max_version;
    const wchar_t* bin_folder; // in the scratch folder; nullptr: nothing selected
    int major_version;
};

const Selection selections[] = {
    // The greater version wins across hives; on equal versions the current user's hive.
    {"hive_selection.reg", 5, 20, L"machine 9", 9},
    {"hive_selection.reg", 5, 8, L"user 8", 8},
    // The active path, then the version value, then the enumeration.
    {"active_path.reg", 5, 20, L"bin 7", 7},
    {"active_path.reg", 8, 20, L"bin 8", 8},
    {"active_path.reg", 9, 20, L"bin 9", 9},
    {"active_path.reg", 10, 20, nullptr, 0},
    // A missing executable or a file as the resource folder is skipped.
    {"enumeration_skips_invalid.reg", 5, 9, L"bin 8", 8},
    {"enumeration_skips_invalid.reg", 6, 7, L"bin 6", 6},
    {"enumeration_skips_invalid.reg", 9, 9, nullptr, 0},
    // A version value without a blank is parsed whole.
    {"version_value.reg", 5, 20, L"plain 8", 8},
    {"version_value.reg", 9, 20, nullptr, 0},
};

class InstallationSelection : public testing::TestWithParam<Selection> {};

TEST_P(InstallationSelection, SelectsAnInstallationForTheRange) {
    const Selection& c = GetParam();
    // A registry of its own per case, so that no case sees what another left behind.
    ScratchDir scratch;
    use_registry_fixture(c.fixture, scratch.path());
    int major_version = -1;
    std::wstring folder =
        install_registry().bin_folder(major_version, c.min_version, c.max_version);
    EXPECT_EQ(folder, c.bin_folder ? wide(scratch.path()) + L"/" + c.bin_folder : L"");
    EXPECT_EQ(major_version, c.bin_folder ? c.major_version : -1);
}

INSTANTIATE_TEST_SUITE_P(InstallRegistry, InstallationSelection, testing::ValuesIn(selections),
                         [](const testing::TestParamInfo<Selection>& info) {
                             const Selection& c = info.param;
                             return case_name(std::string(c.fixture) + " range " +
                                              std::to_string(c.min_version) + " to " +
                                              std::to_string(c.max_version));
                         });

TEST(InstallRegistry, NothingSelectedWithoutRegistry) {
    use_no_registry();
    int major_version = -1;
    EXPECT_EQ(install_registry().bin_folder(major_version, 5, 20), L"");
    EXPECT_EQ(major_version, -1);
    EXPECT_EQ(install_registry().resource_folder(5, 20), L"");
    EXPECT_EQ(install_registry().bin_name(5, 20), L"");
    EXPECT_FALSE(install_registry().open_installation_key(5, 20));
    EXPECT_FALSE(install_registry().launch(5, 20));
}

TEST(InstallRegistry, FoldersAndExecutableOfTheSelectedInstallation) {
    ScratchDir scratch;
    use_registry_fixture("hive_selection.reg", scratch.path());
    auto installation = install_registry().open_installation_key(5, 20);
    ASSERT_TRUE(installation);
    EXPECT_EQ(installation->major_version, 9);
    // As paths, since the fixture's "/" and the system's own separator both stand in them.
    EXPECT_EQ(fs::path(install_registry().resource_folder(5, 20)), scratch.path() / "resources");
    EXPECT_EQ(fs::path(install_registry().bin_name(5, 20)), scratch.path() / "nimbrel");
}

class LiveLinkPorts : public testing::TestWithParam<PortsCase> {};

TEST_P(LiveLinkPorts, AsTheRegistryHoldsThem) {
    expect_live_link_ports("ports.reg", GetParam());
}

const PortsCase ports_cases[] = {
    {5, 0, 5000, 5007},    // both numbers
    {6, 0, 6000, 6007},    // both strings
    {7, -1, 7000, -1},     // the last port is only read as a number after a number
    {8, -1, 8000, -1},     // no last port
    {9, -2, -1, -1},       // no first port
    {10, 0, 10000, 10009}, // leading blanks skipped, trailing text ignored
    {11, 0, 11000, '9'},   // a one-character string fits the 4 bytes of a number
    {30, -3, -1, -1},      // no installation
};
INSTANTIATE_TEST_SUITE_P(InstallRegistry, LiveLinkPorts, testing::ValuesIn(ports_cases),
                         ports_case_name);

TEST(InstallRegistry, ValuesBeyondTheirBuffersCountAsMissing) {
    ScratchDir scratch;
    use_registry_fixture("oversized.reg", scratch.path());
    int major_version = -1;
    EXPECT_EQ(install_registry().bin_folder(major_version, 5, 5), L"//" + std::wstring(257, L'F'));
    // As long as the other paths may be.
    EXPECT_EQ(install_registry().bin_folder(major_version, 6, 6), L"//" + std::wstring(1021, L'G'));
    EXPECT_EQ(major_version, 6);
    int first_port = -1;
    int last_port = -1;
    EXPECT_EQ(install_registry().live_link_ports(first_port, last_port, 7, 7), -2);
    // A resource folder beyond 1023 units does not validate.
    EXPECT_FALSE(install_registry().open_installation_key(9, 9));
}

TEST(InstallRegistry, LongPathsThatValidateCanBeRead) {
    ScratchDir scratch;
    use_registry_fixture("oversized.reg", scratch.path());
    std::wstring executable = install_registry().bin_name(8, 8);
    std::wstring resources = install_registry().resource_folder(8, 8);
    EXPECT_GT(executable.size(), 260u);
    EXPECT_GT(resources.size(), 260u);
    EXPECT_EQ(fs::path(executable).filename(), "nimbrel");
    EXPECT_EQ(fs::path(resources).filename(), "resources");
}

struct ActivePathCase {
    const char* label;
    const wchar_t* value;
    std::optional<int> version;
};

class VersionFromActivePath : public testing::TestWithParam<ActivePathCase> {};

TEST_P(VersionFromActivePath, ReadsTheVersion) {
    EXPECT_EQ(qor::version_from_active_path(GetParam().value), GetParam().version);
}

const ActivePathCase active_paths[] = {
    {"blank before the number", L"C:\\Qorath\\Nimbrel 8", 8},
    {"no blank, separator after", L"C:\\Qorath\\Nimbrel8\\", 8},
    {"forward slashes", L"C:/Qorath/Nimbrel 12/", 12},
    {"separator right after the letter", L"C:\\Qorath\\Nimbrel\\", std::nullopt},
    {"last letter is the i of bin", L"C:\\Qorath\\Nimbrel 7\\bin", 0},
    {"no letter of the name", L"C:\\ToDo\\x", std::nullopt},
    {"no separator", L"Nimbrel 8", std::nullopt},
    {"slash looked for before backslash", L"D:\\Nimbrel\\ 9/", 0},
    {"blank before the number, separator after", L"D:\\Qorath\\Nimbrel 7\\", 7},
    {"blanks before the number, text after", L"\\l   42xyz",
     42}, // "b" would be a letter of "Nimbrel"
};
INSTANTIATE_TEST_SUITE_P(InstallRegistry, VersionFromActivePath, testing::ValuesIn(active_paths),
                         LabelName());

TEST(InstallRegistry, LaunchStartsTheRendererWithoutWaitingOrLeavingAnythingBehind) {
    ScratchDir scratch;
    use_registry_text(livestub::registry_text(scratch.path() / "resources"), scratch.path());
    // The renderer runs until it is stopped, so returning at all shows that launching does not
    // wait. It learns its state folder from the environment it inherits.
    const fs::path state = scratch.path() / "state";
    fs::create_directories(state);
    ASSERT_TRUE(platform::set_environment_variable("NIMBREL_LIVESTUB_STATE", state.string()));
    ASSERT_TRUE(platform::set_environment_variable("NIMBREL_LIVESTUB_IDLE_SECONDS", "60"));
    ChildProcessWatch children;

    EXPECT_TRUE(install_registry().launch(5, 20));

    EXPECT_TRUE(children.left_nothing_behind());
    std::vector<livestub::RendererInfo> started;
    for (int i = 0; i < 400 && started.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        started = livestub::running_renderers(state);
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(livestub::stop_renderer(state, started[0].process_id, 10000));
}

TEST(InstallRegistry, LaunchFailsWhenTheExecutableCannotRun) {
    ScratchDir scratch;
    use_registry_fixture("hive_selection.reg", scratch.path()); // not executable
    EXPECT_FALSE(install_registry().launch(5, 20));
}

} // namespace
