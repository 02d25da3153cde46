// Broken installations as the live connection meets them: registry values of the wrong type or
// shape, and live libraries that are missing, built for another machine or incomplete.
#include "importers/sceneapi/dev/nimbrellive_loader.h"
#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "importers/sceneapi/livelink/RepeatLinkFactory.h"
#include "livelink/live_link_ports.h"
#include "livelink/live_module.h"
#include "livelink/registry_fixture.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace nimbrel_test;
using qor::install_registry;

TEST(InstallationFaults, ValuesOfTheWrongTypeOrShape) {
    ScratchDir scratch;
    use_registry_fixture("wrong_types.reg", scratch.path());
    // A folder named as the executable, or a number, makes no installation.
    EXPECT_FALSE(install_registry().open_installation_key(9, 9));
    EXPECT_FALSE(install_registry().open_installation_key(8, 8));
    auto selected = install_registry().open_installation_key(5, 20);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->major_version, 7);

    // Types are not compared: a number read as text is its bytes up to the first zero. As a bin
    // folder that text is no absolute path, so the installation has none.
    EXPECT_EQ(selected->key.read_string(L"BinFolder", 260), L"A");
    int major_version = -1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(install_registry().bin_folder(major_version, 7, 7), L"");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(major_version, 7);
}

class WrongTypePorts : public testing::TestWithParam<PortsCase> {};

TEST_P(WrongTypePorts, ReadAsTheirBytesAllow) {
    expect_live_link_ports("wrong_types.reg", GetParam());
}

const PortsCase wrong_type_ports[] = {
    {7, -1, 0, -1}, // five bytes are no number; as text they hold no digit
    {6, 0, 500, 0}, // the multi-string's first text, an eight-byte number's first unit
};
INSTANTIATE_TEST_SUITE_P(InstallationFaults, WrongTypePorts, testing::ValuesIn(wrong_type_ports),
                         ports_case_name);

/// A copy of a built module whose header names another machine, so that the system's loader
/// refuses it as it would a library of the wrong architecture.
void copy_for_other_machine(const fs::path& from, const fs::path& to) {
    std::string bytes = read_file(from);
    ASSERT_GT(bytes.size(), 0x40u);
    if (bytes.starts_with("\x7f"
                          "ELF")) {
        bytes[18] = char(0xB7); // e_machine: AArch64
        bytes[19] = 0;
    } else {
        ASSERT_TRUE(bytes.starts_with("MZ"));
        uint32_t pe = uint8_t(bytes[0x3C]) | uint8_t(bytes[0x3D]) << 8;
        ASSERT_LT(pe + 6, bytes.size());
        bytes[pe + 4] = 0x4C; // Machine: i386
        bytes[pe + 5] = 0x01;
    }
    std::ofstream(to, std::ios::binary) << bytes;
}

class LiveLibraryFaults : public testing::Test {
protected:
    void SetUp() override {
        use_registry_fixture("live_install.reg", scratch.path());
        fs::create_directories(bin);
    }
    void TearDown() override { qor::qor_release_live(); }

    ScratchDir scratch;
    fs::path bin = scratch.path() / "bin 8";
};

struct BrokenLibrary {
    const char* label;
    const char* module; // nullptr: no library at all
    bool other_machine;
};

class BrokenLiveLibrary : public LiveLibraryFaults,
                          public testing::WithParamInterface<BrokenLibrary> {};

// Whatever is wrong with the library, the user reads the same advice and nothing stays loaded.
TEST_P(BrokenLiveLibrary, GivesTheInstallationReason) {
    const BrokenLibrary& c = GetParam();
    for (const char* name : {"qornimbrellive6_32.so", "qornimbrellive6_64.so"}) {
        if (c.module && c.other_machine) {
            copy_for_other_machine(c.module, bin / name);
        } else if (c.module) {
            fs::copy_file(c.module, bin / name);
        }
    }
    qor::RepeatLinkFactory factory;
    factory.set_version_range(7, 8);
    EXPECT_EQ(factory.api(), nullptr);
    EXPECT_EQ(factory.error_message(), "Failed to connect. Could not get a scene api. Please "
                                       "check your Nimbrel installation.\n");
    EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
}

const BrokenLibrary broken_libraries[] = {
    {"missing", nullptr, false},
    {"wrong architecture", TEST_LIVE_MODULE, true},
    {"without the live export", TEST_LIVE_MODULE_WITHOUT_EXPORT, false},
    {"export returns null", TEST_LIVE_MODULE_NULL_ROOT, false},
};
INSTANTIATE_TEST_SUITE_P(LiveLibraryFaults, BrokenLiveLibrary, testing::ValuesIn(broken_libraries),
                         LabelName());

TEST_F(LiveLibraryFaults, LibraryForAnotherMachineGivesWayToTheOneThatFits) {
    copy_for_other_machine(TEST_LIVE_MODULE, bin / "qornimbrellive6_32.so");
    fs::copy_file(TEST_LIVE_MODULE, bin / "qornimbrellive6_64.so");
    qor::qorQuery_api* query = qor::qor_get_query_api(8, 8);
    ASSERT_TRUE(query);
    EXPECT_STREQ(query->instance_list(), live_module_instance_list);
}

struct RelativeValue {
    const char* label; // the value that is relative
    const char* bin_name;
    const char* resource_folder;
    const char* bin_folder;
};

class RelativePath : public testing::TestWithParam<RelativeValue> {};

// A relative path would name whatever the host's current folder holds; here that folder holds a
// working installation under those very names, and none of it is used.
TEST_P(RelativePath, CountsAsMissing) {
    const RelativeValue& c = GetParam();
    ScratchDir scratch;
    const fs::path planted = scratch.path() / "bin 8" / "qornimbrellive6_64.so";
    fs::create_directories(planted.parent_path());
    fs::copy_file(TEST_LIVE_MODULE, planted);
    const fs::path previous = fs::current_path();
    fs::current_path(scratch.path());
    use_registry_text(std::string("Windows Registry Editor Version 5.00\n\n") +
                          "[HKEY_CURRENT_USER\\SOFTWARE\\Qorath\\Nimbrel 8]\n" + "\"BinName\"=\"" +
                          c.bin_name + "\"\n" + "\"ResourceFolder\"=\"" + c.resource_folder +
                          "\"\n" + "\"BinFolder\"=\"" + c.bin_folder + "\"\n",
                      scratch.path());
    const bool folder_case = std::string(c.label) == "BinFolder";
    testing::internal::CaptureStderr();
    EXPECT_EQ(install_registry().open_installation_key(8, 8).has_value(), folder_case);
    int major_version = -1;
    EXPECT_EQ(install_registry().bin_folder(major_version, 8, 8), L"");
    EXPECT_EQ(qor::qor_get_query_api(8, 8), nullptr);
    EXPECT_EQ(qor::nimbrel_live_loader, nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string(c.label) + " is not an absolute path: \""), std::string::npos)
        << said;
    fs::current_path(previous);
}

const RelativeValue relative_values[] = {
    {"BinName", "nimbrel", "@SCRATCH@/resources", "@SCRATCH@/bin 8"},
    {"ResourceFolder", "@SCRATCH@/nimbrel", "resources", "@SCRATCH@/bin 8"},
    {"BinFolder", "@SCRATCH@/nimbrel", "@SCRATCH@/resources", "bin 8"},
};
INSTANTIATE_TEST_SUITE_P(InstallationFaults, RelativePath, testing::ValuesIn(relative_values),
                         LabelName());

} // namespace
