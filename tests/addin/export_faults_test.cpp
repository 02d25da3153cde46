// The export under faults: a disk that fills up, and designs with hostile geometry or sizes.
#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "platform/result.h"
#include "scene/QorGroup.h"
#include "sceneapi/LightFileFactory.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sim/SimApplication.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/scratch_dir.h"
#include "support/sim_meshes.h"
#include "support/small_file_system.h"
#include "support/small_stack.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <tuple>

namespace {

using adsk::core::Ptr;
using adsk::sim::SimComponent;
using adsk::sim::SimDesign;

size_t count_of(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

class ExportFaults : public ::testing::Test {
protected:
    /// Exports the document into `path`, or into a scratch file when empty; returns the file.
    std::string export_to(const std::string& path = {}) {
        std::string target = path.empty() ? (scratch.path() / "scene.nbs").string() : path;
        application->user_interface_->file_dialog_answers.push_back(target);
        export_scene(context, document);
        return nimbrel_test::read_file(target);
    }

    adsk::sim::InstalledApplication application;
    Ptr<adsk::sim::SimDocument> document = application->add_document("Faults");
    Ptr<SimDesign> design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Root");
    FusionExporter context{application->user_interface_, application.application};
    nimbrel_test::ScratchDir scratch;
};

namespace fs = std::filesystem;

constexpr const char* old_scene = "// the scene exported yesterday\n";

void write_old_scene(const fs::path& path) {
    std::ofstream(path, std::ios::binary) << old_scene;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void add_triangles(const Ptr<SimDesign>& design, int faces) {
    auto body = design->root_->add_body("Block");
    for (int k = 0; k < faces; ++k) {
        nimbrel_test::add_unit_triangle(body->add_face());
    }
}

} // namespace

namespace {

struct FailedExportCase {
    const char* label;
    size_t small_disk_kib;    // 0: the scratch folder
    uint64_t file_size_limit; // 0: none
    std::function<void(const Ptr<SimDesign>&)> fault;
    const char* error; // null: the host's error, which has no text of its own
    int system_error;  // the reason given beside it; 0: none
};

const FailedExportCase failed_exports[] = {
    {"host object missing half way", 0, 0,
     [](const Ptr<SimDesign>& design) {
         add_triangles(design, 10);
         design->root_->add_occurrence(nullptr);
     },
     nullptr, 0},
    {"disk full", 64, 0, [](const Ptr<SimDesign>& design) { add_triangles(design, 2000); },
     "could not close file", ENOSPC},
    // A scene smaller than the stream's buffer reaches the file only when it is closed.
    {"only the flush at close fails", 0, 128,
     [](const Ptr<SimDesign>& design) { add_triangles(design, 1); }, "could not close file", EFBIG},
};

/// Each fault, with the file chosen itself or through a link to it.
class FailedExport : public ExportFaults,
                     public testing::WithParamInterface<std::tuple<FailedExportCase, bool>> {};

std::string failed_export_name(const testing::TestParamInfo<FailedExport::ParamType>& info) {
    const auto& [c, through_link] = info.param;
    return nimbrel_test::case_name(std::string(c.label) +
                                   (through_link ? ", chosen through a link" : ", chosen itself"));
}

} // namespace

// A failed export leaves what was at the chosen name byte for byte, and nothing beside it.
TEST_P(FailedExport, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    const auto& [c, through_link] = GetParam();
    std::optional<nimbrel_test::SmallFileSystem> small_disk;
    fs::path folder = scratch.path() / (c.label + std::string(through_link ? " link" : ""));
    if (c.small_disk_kib) {
        small_disk.emplace(c.small_disk_kib);
        if (small_disk->path().empty()) {
            GTEST_SKIP() << small_disk->why_not();
        }
        folder = small_disk->path();
    } else {
        fs::create_directory(folder);
    }
    const fs::path target = folder / "scene.nbs";
    write_old_scene(target);
    fs::path chosen = target;
    if (through_link) {
        chosen = scratch.path() / (std::string(c.label) + ".nbs");
        std::error_code error;
        fs::create_symlink(target, chosen, error);
        if (error) {
            GTEST_SKIP() << "no link: " << error.message();
        }
    }
    c.fault(design);

    std::optional<nimbrel_test::FileSizeLimit> limit;
    if (c.file_size_limit) {
        limit.emplace(c.file_size_limit);
        if (!limit->why_not().empty()) {
            GTEST_SKIP() << limit->why_not();
        }
    }
    testing::internal::CaptureStderr();
    try {
        export_to(chosen.string());
        ADD_FAILURE() << "the export passed for written";
    } catch (const platform::ExplainedError& error) {
        EXPECT_STREQ(error.what(), c.error);
        EXPECT_EQ(error.explanation(), target.string() + ": " + std::strerror(c.system_error));
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), c.error);
    } catch (const std::exception&) {
        EXPECT_EQ(c.error, nullptr);
    }
    limit.reset();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(nimbrel_test::read_file(target), old_scene);
    EXPECT_EQ(names_in(folder), std::set<std::string>{"scene.nbs"});
    EXPECT_EQ(fs::is_symlink(chosen), through_link);
}

INSTANTIATE_TEST_SUITE_P(ExportFaults, FailedExport,
                         testing::Combine(testing::ValuesIn(failed_exports), testing::Bool()),
                         failed_export_name);

TEST_F(ExportFaults, SuccessfulExportReplacesTheOldFileAndLeavesNothingElse) {
    add_triangles(design, 1);
    const fs::path target = scratch.path() / "scene.nbs";
    write_old_scene(target);
    const std::string scene = export_to(target.string());
    EXPECT_TRUE(scene.starts_with("//---qorath:dal:7---\n")) << scene;
    EXPECT_NE(scene.find("group \"Block\""), std::string::npos);
    EXPECT_EQ(names_in(scratch.path()), std::set<std::string>{"scene.nbs"});
}

#ifndef _WIN32
std::string octal(fs::perms bits) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(bits));
    return text;
}

// A scene the user kept private must not become readable by others through a new export, and
// the bits beyond reading and writing stay as the user set them.
TEST_F(ExportFaults, ReplacedFileKeepsItsPermissions) {
    add_triangles(design, 1);
    using enum fs::perms;
    for (const fs::perms kept :
         {owner_read | owner_write, owner_read | owner_write | set_gid,
          owner_read | owner_write | group_read | others_read | sticky_bit}) {
        const fs::path target = scratch.path() / "private.nbs";
        write_old_scene(target);
        fs::permissions(target, kept);
        ASSERT_EQ(octal(fs::status(target).permissions()), octal(kept)) << "kept by the system";
        export_to(target.string());
        EXPECT_EQ(octal(fs::status(target).permissions()), octal(kept));
    }
}
#endif

// A folder at the chosen name is refused before anything is written, as a file that cannot be
// opened always was.
TEST_F(ExportFaults, FolderAtTheChosenNameIsRefusedUpFront) {
    const fs::path target = scratch.path() / "scene.nbs";
    fs::create_directory(target);
    testing::internal::CaptureStderr();
    EXPECT_THROW(export_to(target.string()), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("opening file: ", 0), 0u);
    EXPECT_EQ(names_in(scratch.path()), std::set<std::string>{"scene.nbs"});
    EXPECT_TRUE(fs::is_directory(target));
}

// The scene did not reach the disk: the host gets the error instead of a file taken for written.
TEST_F(ExportFaults, FullDiskRaisesToTheHost) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no full-disk device";
    }
    auto face = design->root_->add_body("Block")->add_face();
    for (int k = 0; k < 2000; ++k) {
        nimbrel_test::add_unit_triangle(face);
    }
    testing::internal::CaptureStderr();
    try {
        export_to("/dev/full");
        FAIL() << "the export passed for written";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "could not close file");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("closing file: ", 0), 0u);
}

// Non-finite coordinates, empty meshes and indices past the vertices are the host's data: they
// are written as they stand or reported in the scene, and the file is complete.
TEST_F(ExportFaults, HostileGeometryIsWrittenToTheEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto body = design->root_->add_body("Odd");
    body->add_face()->add_mesh({nan, 0, 0, inf, 0, 0, 0, -inf, 0}, {}, {}, {0, 1, 2});
    body->add_face()->add_mesh({}, {}, {}, {});
    body->add_face()->add_mesh({0, 0, 0, 1, 0, 0}, {}, {}, {0, 1, 7, -1, 2147483647, 0});
    body->add_face()->add_mesh({0, 0, 0}, {nan}, {inf}, {0, 0, 0});

    const std::string scene = export_to();
    EXPECT_NE(scene.find("nan 0 0,inf 0 0"), std::string::npos) << scene;
    EXPECT_NE(scene.find("-inf"), std::string::npos);
    EXPECT_EQ(count_of(scene, "No triangles defined\"\n"), 1u);
    EXPECT_NE(scene.find("[ 0,1,7,-1,2147483647,0 ]"), std::string::npos) << scene;
    EXPECT_NE(scene.find("Number of normals does not equal number of verticesNumber of uvs(1)"),
              std::string::npos);
    EXPECT_TRUE(scene.ends_with("}\n")) << scene;
    EXPECT_EQ(count_of(scene, "{\n"), count_of(scene, "}\n"));
}

/// A chain of `levels` components below the root, the last holding one triangle.
void nest(const Ptr<SimDesign>& design, int levels) {
    Ptr<SimComponent> parent = design->root_;
    for (int level = 0; level < levels; ++level) {
        Ptr<SimComponent> child = design->add_component("Level " + std::to_string(level));
        parent->add_occurrence(child);
        parent = child;
    }
    nimbrel_test::add_unit_triangle(parent->add_body("Leaf")->add_face());
}

// Each level of an assembly once cost a call on the machine stack in building, writing and
// freeing the tree. The export runs here on as little stack as the host's main thread has.
TEST_F(ExportFaults, DeepAssemblyExportsOnTheHostsStack) {
    nest(design, 2000);
    std::string scene;
    nimbrel_test::run_on_stack_of(nimbrel_test::host_main_thread_stack_bytes,
                                  [&] { scene = export_to(); });
    EXPECT_NE(scene.find("group \"Level 1999\""), std::string::npos);
    EXPECT_NE(scene.find("\"triangles\" [ 0,1,2 ]"), std::string::npos);
    EXPECT_EQ(count_of(scene, "{\n"), count_of(scene, "}\n"));
}

// A hundred thousand levels: written without indentation, which would grow as the square of the
// depth.
TEST_F(ExportFaults, HundredThousandLevelsBuildWriteAndFree) {
    constexpr int level_count = 100'000;
    nest(design, level_count);
    const fs::path path = scratch.path() / "deep.nbs";
    nimbrel_test::run_on_stack_of(nimbrel_test::host_main_thread_stack_bytes, [&] {
        context.unit_scale = 10;
        context.length_scale = 0.1f;
        qor::LightFileFactory factory(path.string());
        qor::qorSceneapi_oo layer(factory);
        std::shared_ptr<qor::QorGroup> tree = context.build_scene(document);
        layer.emit(*tree);
        tree.reset();
        factory.close();
    });
    const std::string scene = nimbrel_test::read_file(path);
    // The document, the root, and the leaf's body with its one appearance group.
    EXPECT_EQ(count_of(scene, "group \""), size_t(level_count) + 4);
    EXPECT_NE(scene.find("group \"Level 99999\""), std::string::npos);
    EXPECT_EQ(count_of(scene, "{\n"), count_of(scene, "}\n"));
    EXPECT_EQ(context.current_states.size(), size_t(level_count) + 1);
}

TEST_F(ExportFaults, MillionFaceBody) {
    constexpr int face_count = 1'000'000;
    std::vector<float> coordinates;
    std::vector<int> indices;
    // A strip of triangles over a row of vertices: every triangle shares an edge with the next.
    for (int k = 0; k < face_count + 2; ++k) {
        coordinates.insert(coordinates.end(), {float(k), float(k % 2), 0});
    }
    for (int k = 0; k < face_count; ++k) {
        indices.insert(indices.end(), {k, k + 1, k + 2});
    }
    design->root_->add_body("Huge")->add_face()->add_mesh(coordinates, {}, {}, indices);

    const std::string scene = export_to();
    const std::string last_triangle = std::to_string(face_count - 1) + "," +
                                      std::to_string(face_count) + "," +
                                      std::to_string(face_count + 1) + " ]";
    EXPECT_NE(scene.find(last_triangle), std::string::npos);
    EXPECT_EQ(count_of(scene, "#error"), 0u);
    EXPECT_TRUE(scene.ends_with("}\n"));
}
