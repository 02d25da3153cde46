// The scene file's factory: where the scene goes, how it replaces the old file, and how failures
// show.
#include "log/Output2FILE.h"
#include "platform/result.h"
#include "scene_output.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "support/small_file_system.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using nimbrel_test::read_file;
using qor::LightFileFactory;
using qor::qorSceneapi_oo;

// The comment lines and the blank after them are the factory's header; the banner and the version
// line come from the layer's constructor. The build stamp is fixed text and must not follow the
// date of the build.
constexpr const char* fresh_scene =
    "//---qorath:dal:7---\n"
    "//---import:dal:1---\n"
    "//---id:1---\n"
    "// This is a Nimbrel scene file\n"
    "\n"
    "#print \"Nimbrel SceneApi oo 9.1.3  (built Tue Apr 30 15:11:26 2019)\"\n"
    "version 9\n"
    "\n";

// u8string gives UTF-8 on each platform, where string() would use the native narrow encoding. The
// range copy turns char8_t into the plain char that the factory's path has.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

/// The system's reason given beside the failure's own text.
template <typename F> std::string explanation_of(F&& f) {
    try {
        f();
    } catch (const platform::ExplainedError& e) {
        return e.explanation();
    }
    return "(nothing explained)";
}

// Another exception type escapes and fails the test, and the marker returned when nothing is
// thrown matches no expected message.
template <typename F> std::string thrown_text(F&& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

/// The export of one group holding one triangle with its default material, written with the calls
/// that the scene nodes make.
void write_worked_example(qorSceneapi_oo& layer) {
    // Calls through api and through layer reach the same writer, so their order here is the order
    // in the file.
    qor::qorScene_api& api = *layer.api();
    // The header is already written at this point; the mode affects what follows, giving indented
    // lines and text arrays.
    api.set_mode(1);

    api.begin_load("qorrtopt.so");
    layer.set_bool("import_mode", true);
    layer.set_bool("import_merge_groups", true);
    layer.set_bool("import_merge_objects", true);
    layer.set_int("import_up_vector", 0);
    layer.set_float("meter_scale", 1.0f);
    layer.set_bool("import_keep_original", false);
    layer.set_bool("import_center_geometry", true);
    layer.set_bool("import_snap_to_ground", false);
    layer.set_bool("import_adjust_camera", true);
    layer.set_bool("import_adjust_environment", true);
    layer.set_bool("ext", true);
    api.end_load();

    layer.begin_group("g");
    layer.flags(1);
    api.begin_object("t", true);
    api.begin_geometry("triangles");
    // Nine floats are three vertices, (0,0,0), (1,0,0) and (0,1,0), which the indices 0, 1, 2
    // below join into one triangle.
    layer.set_vector3f_array("vertices", {0, 0, 0, 1, 0, 0, 0, 1, 0});
    layer.set_int_array("triangles", {0, 1, 2});
    api.end_geometry();
    api.begin_material("default", true);
    api.begin_shader(nullptr, "qor_diffuse");
    const float diffuse[3] = {0.75f, 0.5f, 0.5f};
    api.attribute("diffuse", 1, diffuse);
    // Taken while the shader is still open and kept in a local, because assign_shader uses it
    // after end_shader.
    qor::shader_text surface = api.current_shader();
    api.end_shader();
    api.assign_shader(0, surface);
    api.flags(4096);
    api.end_material();
    api.end_object();
    layer.end_group();
}

TEST(FileFactory, WritesTheWorkedExample) {
    nimbrel_test::ScratchDir scratch;
    const std::string path = utf8(scratch.path() / "example.nbs");
    {
        LightFileFactory factory(path);
        qorSceneapi_oo layer(factory);
        write_worked_example(layer);
        factory.close();
        EXPECT_EQ(factory.api(), nullptr);
    }
    nimbrel_test::expect_golden("sceneapi/worked_example.nbs", read_file(fs::u8path(path)));
}

TEST(FileFactory, FreshSceneHoldsHeaderBannerAndVersionUnindented) {
    nimbrel_test::ScratchDir scratch;
    // Two-, three- and four-byte UTF-8 sequences are all present. The literal is split before the
    // "e" because a hex escape swallows each hex digit that follows, so \x9F and "e" would merge
    // into one escape.
    const std::string name = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC\xF0\x9F\x98\x80.nbs";
    const std::string path = utf8(scratch.path()) + "/" + name;
    {
        // Neither close nor discard is called, so leaving the scope has to finish the file.
        LightFileFactory factory(path);
        qorSceneapi_oo layer(factory);
    }
    EXPECT_EQ(read_file(scratch.path() / fs::u8path(name)), fresh_scene);
}

// An existing file is replaced only by a scene that was closed: one discarded leaves it whole.
TEST(FileFactory, ExistingFileIsReplacedOnCloseAndKeptOnDiscard) {
    nimbrel_test::ScratchDir scratch;
    const fs::path file = scratch.path() / "scene.nbs";
    auto entries = [&] { return std::distance(fs::directory_iterator(scratch.path()), {}); };
    std::ofstream(file) << "the user's scene";
    {
        LightFileFactory factory(utf8(file));
        qorSceneapi_oo layer(factory);
        EXPECT_EQ(read_file(file), "the user's scene") << "nothing is written in place";
        // The user's file and the one being written.
        EXPECT_EQ(entries(), 2);
        factory.discard();
        EXPECT_NO_THROW(factory.close());
    }
    EXPECT_EQ(read_file(file), "the user's scene");
    EXPECT_EQ(entries(), 1);
    {
        LightFileFactory factory(utf8(file));
        qorSceneapi_oo layer(factory);
        // The reverse order: once close has replaced the file, a later discard must not undo it.
        factory.close();
        factory.discard();
    }
    EXPECT_EQ(read_file(file), fresh_scene);
    EXPECT_EQ(entries(), 1);
}

// A file the user may not write is refused, not replaced.
TEST(FileFactory, ReadOnlyFileIsRefusedAndKept) {
    nimbrel_test::run_unprivileged([] {
        nimbrel_test::ScratchDir scratch;
        const fs::path file = scratch.path() / "scene.nbs";
        std::ofstream(file) << "the user's scene";
        fs::permissions(file, fs::perms::owner_read);
        if (std::FILE* probe = std::fopen(utf8(file).c_str(), "r+b")) {
            std::fclose(probe);
            fs::permissions(file, fs::perms::owner_all);
            GTEST_SKIP() << "read-only files are writable here (administrator)";
        }
        testing::internal::CaptureStderr();
        EXPECT_THROW(LightFileFactory factory(utf8(file)), std::runtime_error);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(read_file(file), "the user's scene");
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), {}), 1);
        fs::permissions(file, fs::perms::owner_all);
    });
}

// A name that is not UTF-8 would reach the disk as another name, with its bytes replaced.
TEST(FileFactory, NameThatIsNotUtf8IsRefused) {
    nimbrel_test::ScratchDir scratch;
    // In UTF-8 the byte E9 opens a three-byte sequence, but a dot follows instead of a
    // continuation byte.
    const std::string path = utf8(scratch.path()) + "/caf\xE9.nbs";
    testing::internal::CaptureStderr();
    const std::string message = thrown_text([&] { LightFileFactory factory(path); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "could not open file: \"" + path + "\"");
    EXPECT_EQ(said, std::string("opening file: ") + std::strerror(EILSEQ) + "\n");
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(FileFactory, UnopenablePathRaisesAndSaysWhyOnStandardError) {
    nimbrel_test::ScratchDir scratch;
    const std::string path = utf8(scratch.path() / "missing" / "scene.nbs");
    testing::internal::CaptureStderr();
    const std::string message = thrown_text([&] { LightFileFactory factory(path); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "could not open file: \"" + path + "\"");
    // Just the prefix is compared, since the reason after it is the platform's wording.
    EXPECT_EQ(said.rfind("opening file: ", 0), 0u) << said;
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
}

struct GroupsCase {
    const char* label;
    size_t groups;
};

class FailedWrites : public testing::TestWithParam<GroupsCase> {};

// A scene that did not reach the disk in full must not pass for an export.
TEST_P(FailedWrites, MakeCloseRaise) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no full-disk device";
    }
    LightFileFactory factory("/dev/full");
    qorSceneapi_oo layer(factory);
    for (size_t k = 0; k < GetParam().groups; ++k) {
        layer.begin_group("g");
        layer.end_group();
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(thrown_text([&] { factory.close(); }), "could not close file");
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("closing file: ", 0), 0u);
    EXPECT_NO_THROW(factory.close());
}

const GroupsCase buffered_and_flushed[] = {{"one group", 1},
                                           {"a hundred thousand groups", 100'000}};
INSTANTIATE_TEST_SUITE_P(FileFactory, FailedWrites, testing::ValuesIn(buffered_and_flushed),
                         nimbrel_test::LabelName());

TEST(FileFactory, FailedWritesOfAFactoryNeverClosedAreLogged) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no full-disk device";
    }
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW({
        LightFileFactory factory("/dev/full");
        qorSceneapi_oo layer(factory);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("closing file: ", 0), 0u);
}

// "-" puts the scene on the standard output the process had; what is printed later goes to
// standard error. Runs in a child so that this process keeps its own streams.
TEST(FileFactory, DashWritesToTheOriginalStandardOutput) {
    nimbrel_test::ScratchDir scratch;
    const std::string out = utf8(scratch.path() / "out");
    const std::string err = utf8(scratch.path() / "err");
    // The parentheses keep cmd.exe from taking the outer quotes off a command that starts with one.
    const std::string command =
        "(\"" + std::string(STDOUT_SCENE_CHILD) + "\" > \"" + out + "\" 2> \"" + err + "\")";
    // Each stream gets its own file, so the checks below can tell where each piece of text went.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(fs::u8path(out)),
              "before;" + std::string(fresh_scene) + "\ngroup \"g\" {\n}\n");
    EXPECT_EQ(read_file(fs::u8path(err)), "after;closed;");
}

struct LinkCase {
    const char* label;
    const char* link_text; // relative to the link's folder unless absolute
    bool closed;
};

class LinkedScene : public testing::TestWithParam<LinkCase> {};

// A scene reached through a link replaces the file the link leads to, and only once it is closed:
// the link stays a link, and a discarded scene (a failure, a cancel) leaves the old bytes.
TEST_P(LinkedScene, LinkLeadsTheSceneToItsFileAndStaysALink) {
    const LinkCase& c = GetParam();
    nimbrel_test::ScratchDir scratch;
    const fs::path real = scratch.path() / "real";
    fs::create_directory(real);
    std::ofstream(real / "scene.nbs", std::ios::binary) << "the user's scene";
    const fs::path link = scratch.path() / "link.nbs";
    std::error_code error;
    fs::create_symlink("real/scene.nbs", scratch.path() / "second-link", error);
    if (!error) {
        fs::create_symlink(c.link_text, link, error);
    }
    if (error) {
        GTEST_SKIP() << "no symbolic links can be made here: " << error.message();
    }
    {
        LightFileFactory factory(utf8(link));
        qorSceneapi_oo layer(factory);
        EXPECT_EQ(names_in(scratch.path()),
                  (std::set<std::string>{"link.nbs", "real", "second-link"}))
            << "the temporary file is beside the file the link leads to";
        if (c.closed) {
            factory.close();
        } else {
            factory.discard();
        }
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path(c.link_text));
    EXPECT_EQ(read_file(real / "scene.nbs"), c.closed ? fresh_scene : "the user's scene");
    EXPECT_EQ(names_in(real), std::set<std::string>{"scene.nbs"});
}

const LinkCase links[] = {
    {"relative link, discarded", "real/scene.nbs", false},
    {"relative link, closed", "real/scene.nbs", true},
    {"link to a link, discarded", "second-link", false},
    {"link to a link, closed", "second-link", true},
};
INSTANTIATE_TEST_SUITE_P(FileFactory, LinkedScene, testing::ValuesIn(links),
                         nimbrel_test::LabelName());

// A link to nothing yet makes the file it names.
TEST(FileFactory, DanglingLinkMakesTheFileItNames) {
    nimbrel_test::ScratchDir scratch;
    const fs::path link = scratch.path() / "link.nbs";
    std::error_code error;
    fs::create_symlink(scratch.path() / "new.nbs", link, error);
    if (error) {
        GTEST_SKIP() << "no symbolic links can be made here: " << error.message();
    }
    {
        LightFileFactory factory(utf8(link));
        qorSceneapi_oo layer(factory);
        factory.close();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(scratch.path() / "new.nbs"), fresh_scene);
}

// Names up to the system's limit could be written in place; their temporary files must fit too.
TEST(FileFactory, NameNearTheSystemsLimitIsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "a 250-character name passes the whole path's limit of 260 characters here";
#endif
    nimbrel_test::ScratchDir scratch;
    const fs::path file = scratch.path() / (std::string(246, 'n') + ".nbs");
    std::ofstream(file) << "the user's scene";
    {
        LightFileFactory factory(utf8(file));
        qorSceneapi_oo layer(factory);
        factory.close();
    }
    EXPECT_EQ(read_file(file), fresh_scene);
    EXPECT_EQ(names_in(scratch.path()).size(), 1u);
}

// What a killed host left beside its scenes is cleared by the next export there; what belongs to
// a running process or to nobody of ours stays.
TEST(FileFactory, TemporaryFilesOfEndedProcessesAreRemoved) {
    nimbrel_test::ScratchDir scratch;
    const std::string own = std::to_string(
#ifdef _WIN32
        _getpid()
#else
        ::getpid()
#endif
    );
    const std::set<std::string> kept = {".nbs-" + own + "-7.tmp", ".nbs-12x-0.tmp", "notes.tmp",
                                        ".nbs-999999999.tmp"};
    for (const std::string& name : kept) {
        std::ofstream(scratch.path() / name) << "kept";
    }
    std::ofstream(scratch.path() / ".nbs-999999999-0.tmp") << "left by a killed host";
    {
        LightFileFactory factory(utf8(scratch.path() / "scene.nbs"));
        qorSceneapi_oo layer(factory);
        factory.close();
    }
    std::set<std::string> expected = kept;
    expected.insert("scene.nbs");
    EXPECT_EQ(names_in(scratch.path()), expected);
}

// A folder full of files (here: no file may be added) still lets the file itself be rewritten,
// as before scenes were replaced whole; the log says so.
TEST(FileFactory, FolderThatTakesNoNewFileIsWrittenInPlace) {
    nimbrel_test::SmallFileSystem disk(64, 2);
    if (disk.path().empty()) {
        GTEST_SKIP() << disk.why_not();
    }
    nimbrel_test::ScratchDir log_folder;
    static fs::path log_path;
    log_path = log_folder.path();
    logging::Output2FILE::find_folder_with([] { return log_path.wstring(); });
    const fs::path file = disk.path() / "scene.nbs";
    std::ofstream(file) << "the user's scene";
    {
        LightFileFactory factory(utf8(file));
        qorSceneapi_oo layer(factory);
        factory.close();
    }
    EXPECT_EQ(read_file(file), fresh_scene);
    EXPECT_EQ(names_in(disk.path()), std::set<std::string>{"scene.nbs"});
    const std::string log = read_file(log_folder.path() / "sceneapi.log");
    EXPECT_NE(log.find("writing " + utf8(file) + " in place: no new file can be made beside it (" +
                       std::strerror(ENOSPC) + ")"),
              std::string::npos)
        << log;
    // A new file is refused there, with the system's reason.
    EXPECT_EQ(explanation_of([&] { LightFileFactory factory(utf8(disk.path() / "new.nbs")); }),
              utf8(disk.path() / "new.nbs") + ": " + std::strerror(ENOSPC));
}

#ifndef _WIN32
mode_t mode_of(const fs::path& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class TargetPermissions : public testing::TestWithParam<mode_t> {};

// A private scene is private while it is written, not only once it is in place; the umask cannot
// take away bits the old file had.
TEST_P(TargetPermissions, TemporaryFileHasThemFromTheStart) {
    const mode_t mode = GetParam();
    const mode_t old_umask = ::umask(077);
    nimbrel_test::ScratchDir scratch;
    const fs::path file = scratch.path() / "private.nbs";
    std::ofstream(file) << "the user's scene";
    ::chmod(file.c_str(), mode);
    {
        LightFileFactory factory(utf8(file));
        qorSceneapi_oo layer(factory);
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            EXPECT_EQ(mode_of(entry.path()), mode) << entry.path();
        }
        factory.close();
    }
    EXPECT_EQ(mode_of(file), mode);
    ::umask(old_umask);
}

INSTANTIATE_TEST_SUITE_P(FileFactory, TargetPermissions,
                         testing::Values(mode_t{0600}, mode_t{0640}, mode_t{0644}),
                         [](const testing::TestParamInfo<mode_t>& info) {
                             char octal[24];
                             std::snprintf(octal, sizeof octal, "mode_%03o",
                                           static_cast<unsigned>(info.param));
                             return std::string(octal);
                         });

// Whoever may give files away (root) keeps the replaced scene its owner's.
TEST(FileFactory, ReplacedFileKeepsItsOwnerWhereTheSystemAllows) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a privileged process may give a file to another user";
    }
    nimbrel_test::ScratchDir scratch;
    const fs::path file = scratch.path() / "theirs.nbs";
    std::ofstream(file) << "their scene";
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    {
        LightFileFactory factory(utf8(file));
        qorSceneapi_oo layer(factory);
        factory.close();
    }
    struct stat status;
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

struct PipeCase {
    const char* label;
    bool with_reader;
};

class SceneOnAPipe : public testing::TestWithParam<PipeCase> {};

// A pipe is refused at once, with or without a reader, and left as it was: a write to it could
// neither be cancelled nor notice its reader leaving.
TEST_P(SceneOnAPipe, PipeIsRefusedWithoutWaiting) {
    nimbrel_test::ScratchDir scratch;
    const fs::path pipe = scratch.path() / "scene.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = GetParam().with_reader ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(explanation_of([&] { LightFileFactory factory(utf8(pipe)); }),
              utf8(pipe) + ": a pipe cannot take a scene: the export could not be cancelled "
                           "while it waits for the reader");
    testing::internal::GetCapturedStderr();
    if (reader >= 0) {
        char byte;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written";
        ::close(reader);
    }
    EXPECT_EQ(names_in(scratch.path()), std::set<std::string>{"scene.pipe"});
}

const PipeCase pipes[] = {{"no reader", false}, {"a reader waits", true}};
INSTANTIATE_TEST_SUITE_P(FileFactory, SceneOnAPipe, testing::ValuesIn(pipes),
                         nimbrel_test::LabelName());
#else
TEST(FileFactory, PipeIsRefusedWithoutWaiting) {
    GTEST_SKIP() << "named pipes of the file system exist on POSIX only";
}
#endif

} // namespace
