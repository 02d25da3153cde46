// The settings file: what a user chose comes back, and a file we cannot use costs only the
// choices, never the command. Its own executable, as the log file is opened once per process.
#include "addin/UserSettings.h"
#include "log/Output2FILE.h"
#include "platform/paths.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/user_settings_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Saves, reloads and damages a settings file in a scratch folder, and checks both the values that
// come back and the exact bytes written. Each test has its own scratch folder, while the log
// folder is static and shared by the tests of a suite, so the log grows from test to test. The
// suite setup has to name the log folder before anything is logged, and the teardown closes the
// log before it deletes that folder.
class UserSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log_folder_ = new nimbrel_test::ScratchDir("nimbrel-settings-log");
        // The lambda captures nothing and reads the static pointer when it is called, so the
        // folder has to be made first and kept until the log is closed.
        logging::Output2FILE::find_folder_with([] { return log_folder_->path().wstring(); });
    }
    // The log file is opened once and kept open: closed here so that the next suite, with a
    // folder of its own, opens it again there.
    static void TearDownTestSuite() {
        logging::Output2FILE::close();
        delete log_folder_;
        log_folder_ = nullptr;
    }

    static std::string log() {
        return nimbrel_test::read_file(log_folder_->path() / "sceneapi.log");
    }

    // Binary mode keeps the bytes as given; text mode on Windows would turn each \n into \r\n.
    void write(const std::string& bytes) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << bytes;
    }

    nimbrel_test::ScratchDir scratch_;
    // Built from scratch_, which therefore has to be declared first. None of the folders below the
    // scratch folder exists until a save or write() makes them.
    fs::path file_ = scratch_.path() / "not yet" / "NimbrelFusion" / "settings.txt";

private:
    static nimbrel_test::ScratchDir* log_folder_;
};

nimbrel_test::ScratchDir* UserSettingsTest::log_folder_ = nullptr;

TEST_F(UserSettingsTest, ChoicesComeBackFromTheFileItsFoldersMadeOnTheFirstSave) {
    UserSettings first(file_.wstring());
    EXPECT_FALSE(first.value(settings::define_repeated_parts_once));
    EXPECT_FALSE(first.value(settings::check_texture_files));
    first.set_value(settings::define_repeated_parts_once, true);
    ASSERT_TRUE(first.save());

    // A second object has nothing but the file to read from, so the value must have gone through
    // the disk.
    UserSettings again(file_.wstring());
    EXPECT_TRUE(again.value(settings::define_repeated_parts_once));
    EXPECT_FALSE(again.value(settings::check_texture_files));
    // Only the setting that was given a value is written; check_texture_files, merely read, leaves
    // no line.
    EXPECT_EQ(nimbrel_test::read_file(file_), "# Settings of the NimbrelFusion add-in\n"
                                              "define_repeated_parts_once=on\n");
}

TEST_F(UserSettingsTest, ANewerVersionsSettingOutlivesASave) {
    write("sharper_edges=on\r\n\ncheck_texture_files=on\n");
    // The variable shares its name with the namespace. A name before :: is looked up only among
    // namespaces, types and templates, so settings::check_texture_files still finds the namespace.
    UserSettings settings(file_.wstring());
    EXPECT_TRUE(settings.value(settings::check_texture_files));
    settings.set_value(settings::check_texture_files, false);
    ASSERT_TRUE(settings.save());
    // The unknown setting is kept, but the carriage return and the blank line are not, and
    // check_texture_files now comes first. A choice set to false is written as off, not dropped.
    EXPECT_EQ(nimbrel_test::read_file(file_), "# Settings of the NimbrelFusion add-in\n"
                                              "check_texture_files=off\n"
                                              "sharper_edges=on\n");
}

struct DamagedCase {
    const char* label;
    std::string bytes;
};

class DamagedSettingsFile : public UserSettingsTest,
                            public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsFile, GivesTheInitialValuesWithALogLineAndIsReplacedOnSave) {
    write(GetParam().bytes);
    // Earlier cases of the suite have logged the same words, so the search starts at the old end
    // of the log.
    const size_t log_before = log().size();
    UserSettings settings(file_.wstring());
    // One bad line voids the whole file: a valid define_repeated_parts_once=on beside it still
    // reads as false, and the save below does not bring it back.
    EXPECT_FALSE(settings.value(settings::define_repeated_parts_once));
    EXPECT_NE(log().find("is damaged or cannot be read", log_before), std::string::npos) << log();
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(nimbrel_test::read_file(file_), "# Settings of the NimbrelFusion add-in\n");
}

// The binary case needs its explicit length: 30 characters of valid line plus the zero byte and
// \x01 make 32, and without it the string would end at the zero byte as a valid file. The large
// case holds a valid line and one long run of #, 70030 bytes in all.
INSTANTIATE_TEST_SUITE_P(
    UserSettingsTest, DamagedSettingsFile,
    testing::Values(
        DamagedCase{"not on or off", "check_texture_files=yes\ndefine_repeated_parts_once=on\n"},
        DamagedCase{"no equals sign", "define_repeated_parts_once=on\ncheck_texture_files\n"},
        DamagedCase{"no name", "=on\n"},
        DamagedCase{"binary", std::string("define_repeated_parts_once=on\n\0\x01", 32)},
        DamagedCase{"far too large", "define_repeated_parts_once=on\n" + std::string(70000, '#')}),
    nimbrel_test::LabelName());

TEST_F(UserSettingsTest, AFileThatCannotBeReadOrWrittenCostsOnlyTheChoices) {
    fs::create_directories(file_); // a folder where the file should be
    UserSettings settings(file_.wstring());
    EXPECT_FALSE(settings.value(settings::check_texture_files));
    settings.set_value(settings::check_texture_files, true);
    // The failed write is reported by the return value and a log line, not by an exception.
    EXPECT_FALSE(settings.save());
    EXPECT_NE(log().find("cannot be written"), std::string::npos) << log();
}

TEST_F(UserSettingsTest, TheFileLivesInTheFolderTheEnvironmentNamesForSettings) {
    nimbrel_test::OwnUserSettingsFolder folder;
    EXPECT_EQ(UserSettings::default_file(),
              platform::join_path(platform::join_path(folder.path().wstring(), L"NimbrelFusion"),
                                  L"settings.txt"));
}

} // namespace
