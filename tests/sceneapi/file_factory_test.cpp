/*
 * Writes scenes through a file factory and the object layer on top of it, then compares the bytes
 * on disk. Constructing the layer already writes the header, banner and version, so a scene
 * without further calls holds exactly fresh_scene. Output gathers in a second file beside the
 * target until close or destruction puts it in place, while discard drops it. Failure tests
 * capture standard error as well, because the system's reason goes there and the exception carries
 * a general message.
 */
#include "scene_output.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "support/file_bytes.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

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
    nimbrel_test::ScratchDir scratch;
    const fs::path file = scratch.path() / "scene.nbs";
    std::ofstream(file) << "the user's scene";
    fs::permissions(file, fs::perms::owner_read);
    // An administrator can write despite the permission bits, which would make the refusal
    // untestable. Mode r+b asks for write access without truncating the file.
    if (std::FILE* probe = std::fopen(utf8(file).c_str(), "r+b")) {
        std::fclose(probe);
        fs::permissions(file, fs::perms::owner_all);
        GTEST_SKIP() << "read-only files are writable here (administrator)";
    }
    testing::internal::CaptureStderr();
    // On POSIX systems, renaming over a file needs write permission on the directory, not on the
    // file, so the refusal has to come from looking at the file itself.
    EXPECT_THROW(LightFileFactory factory(utf8(file)), std::runtime_error);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_file(file), "the user's scene");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), {}), 1);
    fs::permissions(file, fs::perms::owner_all);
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

// A scene that did not reach the disk in full must not pass for an export.
TEST(FileFactory, FailedWritesMakeCloseRaise) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no full-disk device";
    }
    // One group may sit in a buffer until the final flush fails. At 14 bytes or more each, 100,000
    // groups exceed a megabyte, so writes fail long before close and the error has to be
    // remembered until then.
    for (const size_t groups : {size_t{1}, size_t{100'000}}) {
        SCOPED_TRACE(groups);
        LightFileFactory factory("/dev/full");
        qorSceneapi_oo layer(factory);
        for (size_t k = 0; k < groups; ++k) {
            layer.begin_group("g");
            layer.end_group();
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(thrown_text([&] { factory.close(); }), "could not close file");
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("closing file: ", 0), 0u);
        // A failed close still counts as closed, so the error is not raised twice.
        EXPECT_NO_THROW(factory.close());
    }
    testing::internal::CaptureStderr();
    // Without a close the failure surfaces during destruction, where an exception would end the
    // process, so standard error is the one place that tells of it.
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

} // namespace
