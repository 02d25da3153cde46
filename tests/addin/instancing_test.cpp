// Repeated parts defined once: the stand-in renderer, resolving the definitions, holds the same
// scene as from the export written in full, while the host is asked for each face's mesh once.
#include "HeldModel.h"
#include "addin/ExportCommand.h"
#include "convert/FusionExporter.h"
#include "sim/SimApplication.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/sim_meshes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using adsk::core::Ptr;
using adsk::sim::make;
using adsk::sim::SimAppearance;
using adsk::sim::SimComponent;
using adsk::sim::SimDesign;
using adsk::sim::SimFace;

namespace {

namespace fs = std::filesystem;

/// The error directives of a scene file, in order.
std::string error_directives(const std::string& scene_file) {
    std::string errors;
    // The search resumes one character further on, so several directives are all found, and a file
    // without any gives an empty string.
    for (size_t at = scene_file.find("#error"); at != std::string::npos;
         at = scene_file.find("#error", at + 1)) {
        // Takes the text from "#error" to the end of its line. On a last line without a newline
        // the length becomes huge, and substr cuts it at the end of the file.
        errors += scene_file.substr(at, scene_file.find('\n', at) - at) + "\n";
    }
    return errors;
}

// Fixture with an empty design, three appearances and one exporter. Its members are public because
// the design cases below are plain lambdas that build through a reference to it.
class Instancing : public ::testing::Test {
public:
    Instancing() {
        design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Assembly");
        red->add_color("generic_diffuse", 200, 30, 30);
        blue->add_color("generic_diffuse", 30, 30, 200);
        steel->add_color("metal_color", 160, 165, 170);
    }

    /// A part with a body of two faces, the second with an appearance of its own, each with a
    /// mesh of one triangle; `size` tells parts apart.
    Ptr<SimComponent> part(const std::string& name, float size) {
        Ptr<SimComponent> component = design->add_component(name, size, size);
        auto body = component->add_body(name + " body");
        // This face has no appearance of its own, so it can take the one of the placement. For
        // size 2 its corners are (0,0,0), (2,0,0) and (0,2,0), with a normal and a texture
        // coordinate for each.
        body->add_face()->add_mesh({0, 0, 0, size, 0, 0, 0, size, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1},
                                   {0, 0, 1, 0, 0, 1}, {0, 1, 2});
        // Steel belongs to the face itself and stays whatever the placement wears. The triangle
        // lies `size` above the first, is wound the other way and has neither normals nor texture
        // coordinates.
        body->add_face(steel)->add_mesh({0, 0, size, size, 0, size, 0, size, size}, {}, {},
                                        {0, 2, 1});
        return component;
    }

    // Puts `child` under `parent`, moved by x and twice x: 10 gives (10, 20, 0). A null appearance
    // leaves the occurrence without one of its own. Calling this twice with the same child is what
    // makes a part repeated.
    void place(const Ptr<SimComponent>& parent, const Ptr<SimComponent>& child, double x,
               Ptr<SimAppearance> appearance = nullptr, bool visible = true) {
        auto occurrence = parent->add_occurrence(child);
        occurrence->translate(x, 2 * x, 0);
        occurrence->appearance_ = std::move(appearance);
        occurrence->visible_ = visible;
    }

    // The answer for the file dialog has to be queued before the export asks for it. Calls within
    // a test share one exporter, so a later export also shows that nothing left from an earlier
    // one disturbs it.
    std::string export_file(const char* name, bool instancing) {
        const fs::path path = scratch.path() / name;
        application->user_interface_->file_dialog_answers.push_back(path.string());
        export_scene(context, document, {.define_repeated_parts_once = instancing});
        return nimbrel_test::read_file(path);
    }

    /// How often the host gave the display meshes of each face of the design's parts.
    std::vector<int> mesh_reads() const {
        // Walks the parts and not their occurrences, so a part placed four times still adds one
        // entry for each of its faces.
        std::vector<int> reads;
        for (const auto& component : design->components) {
            for (const auto& body : component->bodies_->items) {
                for (const auto& face : body->faces_->items) {
                    reads.push_back(face->mesh_manager_->display_mesh_reads);
                }
            }
        }
        return reads;
    }
    // The counters add up over exports, so they must be cleared before the export whose reads are
    // to be judged.
    void forget_mesh_reads() {
        for (const auto& component : design->components) {
            for (const auto& body : component->bodies_->items) {
                for (const auto& face : body->faces_->items) {
                    face->mesh_manager_->display_mesh_reads = 0;
                }
            }
        }
    }

    adsk::sim::InstalledApplication application;
    // Initialisers here use members declared above them: the document needs the application, and
    // so does the exporter further down. Keep this order. The design stays null until the
    // constructor's body.
    Ptr<adsk::sim::SimDocument> document = application->add_document("Assembly");
    Ptr<SimDesign> design;
    Ptr<SimAppearance> red = make<SimAppearance>("ap-red", "Paint - Red");
    Ptr<SimAppearance> blue = make<SimAppearance>("ap-blue", "Paint - Blue");
    Ptr<SimAppearance> steel = make<SimAppearance>("ap-steel", "Steel - Satin");
    FusionExporter context{application->user_interface_, application.application};
    nimbrel_test::ScratchDir scratch;
};

// `build` fills the still empty design of the running test. Each design needs a visible repeated
// part, because the test demands at least one object definition.
struct DesignCase {
    const char* label;
    std::function<void(Instancing&)> build;
};

class RepeatedParts : public Instancing, public testing::WithParamInterface<DesignCase> {};

TEST_P(RepeatedParts, ResolvedDefinitionsReadAsTheSceneWrittenInFull) {
    GetParam().build(*this);

    const std::string full = export_file("full.nbs", false);
    // Without this the reads of the full export would count against the limit of one below.
    forget_mesh_reads();
    const std::string instanced = export_file("instanced.nbs", true);
    EXPECT_EQ(livestub::dump_of_scene_file(instanced), livestub::dump_of_scene_file(full));
    EXPECT_EQ(error_directives(instanced), error_directives(full));
    // Guards the comparisons above: if the option did nothing, both files would be equal and those
    // checks would pass.
    EXPECT_NE(instanced.find("#define object"), std::string::npos);
    EXPECT_LT(instanced.size(), full.size());
    for (int reads : mesh_reads()) {
        // At most one and not exactly one, which leaves room for a face whose mesh is never asked
        // for.
        EXPECT_LE(reads, 1);
    }
}

const DesignCase repeated_part_designs[] = {
    {"nested sub-assemblies placed several times",
     [](Instancing& t) {
         // Definitions have to nest here: two frames with two brackets of two screws each, plus
         // one loose screw, make nine screws from a single part.
         auto screw = t.part("Screw", 1);
         auto bracket = t.design->add_component("Bracket", 3, 3);
         t.place(bracket, screw, 1);
         t.place(bracket, screw, 2);
         bracket->add_body("Bracket plate")
             ->add_face()
             ->add_mesh({0, 0, 0, 5, 0, 0, 0, 5, 0}, {}, {}, {0, 1, 2});
         auto frame = t.design->add_component("Frame", 9, 9);
         t.place(frame, bracket, 10);
         // Each frame holds the same bracket once plain and once with red, so a difference in
         // appearance sits inside a part that is itself repeated.
         t.place(frame, bracket, 20, t.red);
         t.place(t.design->root_, frame, 100);
         t.place(t.design->root_, frame, 200);
         t.place(t.design->root_, screw, 300);
     }},
    {"placements with different occurrence appearances",
     [](Instancing& t) {
         auto knob = t.part("Knob", 2);
         t.place(t.design->root_, knob, 1);
         // Four placements with three looks: red occurs twice, plain and blue once each. A
         // definition that carried the look of one placement over to another would change the
         // resolved scene.
         t.place(t.design->root_, knob, 2, t.red);
         t.place(t.design->root_, knob, 3, t.blue);
         t.place(t.design->root_, knob, 4, t.red);
     }},
    {"a hidden placement and a hidden body",
     [](Instancing& t) {
         auto leg = t.part("Leg", 4);
         leg->add_body("Sketch")->visible_ = false;
         t.place(t.design->root_, leg, 1);
         // The hidden placement stands between two visible ones, so the leg still counts as
         // repeated while one of its three placements must stay out of both scenes.
         t.place(t.design->root_, leg, 2, nullptr, false);
         t.place(t.design->root_, leg, 3);
     }},
    {"a part placed once beside one placed twice",
     [](Instancing& t) {
         auto lid = t.part("Lid", 5);
         auto foot = t.part("Foot", 6);
         // The lid has a single placement, and the foot's two supply the definition the test looks
         // for.
         t.place(t.design->root_, lid, 1, t.blue);
         t.place(t.design->root_, foot, 2);
         t.place(t.design->root_, foot, 3);
     }},
    {"meshes the renderer is told about, and a face without one",
     [](Instancing& t) {
         auto odd = t.part("Odd", 7);
         auto body = odd->bodies_->items[0];
         // Three vertices with one normal, then a mesh without triangles, then a face without any
         // mesh. These give the comparison of error directives something to compare, on a part
         // placed twice.
         body->add_face()->add_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, {}, {0, 1, 2});
         body->add_face()->add_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {});
         body->add_face();
         t.place(t.design->root_, odd, 1);
         t.place(t.design->root_, odd, 2, t.red);
     }},
};

INSTANTIATE_TEST_SUITE_P(Instancing, RepeatedParts, testing::ValuesIn(repeated_part_designs),
                         nimbrel_test::LabelName());

TEST_F(Instancing, MaterialsUsedMoreThanOnceAreDefinedOnceAndOthersWrittenInPlace) {
    auto knob = part("Knob", 2);
    place(design->root_, knob, 1);
    place(design->root_, knob, 2, red);
    const std::string instanced = export_file("instanced.nbs", true);
    // Steel shows on a face of both placements; red and the faces' own material on one each.
    EXPECT_NE(instanced.find("#define material \"Steel - Satin\""), std::string::npos);
    EXPECT_EQ(instanced.find("#define material \"Paint - Red\""), std::string::npos);
    // The opening brace shows that the material's body follows its name on the spot, in place of a
    // reference to a definition.
    EXPECT_NE(instanced.find("material \"Paint - Red\" {"), std::string::npos);
    // Definitions must precede the group that uses them. A missing definition fails here too, as
    // npos is larger than any position.
    EXPECT_LT(instanced.find("#define material"), instanced.find("group \"Assembly\""));
}

struct TextureCheckCase {
    const char* label;
    bool check;
};

class TextureCheck : public Instancing, public testing::WithParamInterface<TextureCheckCase> {};

TEST_P(TextureCheck, NamesTheMissingFileWhenOnAndTheExportStillSucceeds) {
    const bool check = GetParam().check;
    const fs::path present = scratch.path() / "oak.png";
    // These three characters are no image, yet only the walnut file is reported below: the check
    // goes by whether the file exists, not by what it holds.
    std::ofstream(present) << "png";
    const std::string missing = (scratch.path() / "walnut.png").string();
    auto oak = make<SimAppearance>("ap-oak", "Oak");
    oak->add_color("generic_diffuse", 186, 140, 90)->connect_image(present.string());
    auto walnut = make<SimAppearance>("ap-walnut", "Walnut");
    walnut->add_color("generic_diffuse", 90, 60, 40)->connect_image(missing);
    // Each appearance is put on a body with a triangle, so that both textures are in use in the
    // exported scene.
    nimbrel_test::add_unit_triangle(design->root_->add_body("Top", oak)->add_face());
    nimbrel_test::add_unit_triangle(design->root_->add_body("Shelf", walnut)->add_face());
    const fs::path path = scratch.path() / "textured.nbs";
    auto& ui = *application->user_interface_;

    ui.file_dialog_answers.push_back(path.string());
    export_scene(context, document, {.check_texture_files = check});
    // Holds with the check on or off: a missing texture is still named in the scene and does not
    // stop the export.
    EXPECT_NE(nimbrel_test::read_file(path).find("walnut.png"), std::string::npos);
    if (!check) {
        EXPECT_TRUE(ui.message_boxes.empty());
        return;
    }
    // Stops the test here if there is no box, since the lines below index the first one.
    ASSERT_EQ(ui.message_boxes.size(), 1u);
    EXPECT_EQ(ui.message_boxes[0].text, "1 texture file was not found: " + missing);
    EXPECT_EQ(ui.message_boxes[0].icon, adsk::core::WarningIconType);
    // The warning must not open on top of the progress dialog.
    EXPECT_FALSE(ui.message_boxes[0].over_progress_dialog);
}

INSTANTIATE_TEST_SUITE_P(Instancing, TextureCheck,
                         testing::Values(TextureCheckCase{"off", false},
                                         TextureCheckCase{"on", true}),
                         nimbrel_test::LabelName());

} // namespace
