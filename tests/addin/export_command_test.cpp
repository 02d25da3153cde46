// The export command: the design's units, the file dialog, what is written, and the sent states.
#include "addin/DesignUnits.h"
#include "addin/ExportCommand.h"
#include "convert/ComponentVisits.h"
#include "convert/FusionExporter.h"
#include "sceneapi/qorSceneapi_oo.h"
#include "sim/SimApplication.h"
#include "support/case_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/sim_meshes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <sstream>

using adsk::core::Ptr;
using adsk::sim::make;
using adsk::sim::SimAppearance;
using adsk::sim::SimComponent;
using adsk::sim::SimDocument;

namespace {

// The expected factor is kept as the bit pattern of a float, so a case pins the exact value and a
// difference in the last binary digit fails it.
struct UnitCase {
    const char* label;
    adsk::fusion::DistanceUnits unit;
    uint32_t unit_scale_bits;
};

class UnitFactors : public testing::TestWithParam<UnitCase> {};

} // namespace

// Both factors come from one call. unit_scale is the number of design units in a metre and
// length_scale the number in a centimetre: for millimetres 1000 and 10.
TEST_P(UnitFactors, FactorsOfEveryDistanceUnit) {
    const UnitCase& c = GetParam();
    adsk::sim::InstalledApplication application;
    auto document = application->add_document("Part");
    document->add_design(c.unit, "Root");
    // Neither a user interface nor an application is needed to work out the units, so both are
    // null.
    FusionExporter context(nullptr, nullptr);
    set_unit_factors(context, document);
    EXPECT_EQ(std::bit_cast<uint32_t>(context.unit_scale), c.unit_scale_bits);
    // Compared without tolerance, so length_scale has to come from the same single-precision
    // division by 100.
    EXPECT_EQ(context.length_scale, std::bit_cast<float>(c.unit_scale_bits) / 100.0f);
}

// The patterns can be checked by hand for the round units: 0x3F800000 is 1 for the metre,
// 0x42C80000 is 100 for the centimetre and 0x447A0000 is 1000 for the millimetre.
INSTANTIATE_TEST_SUITE_P(
    DesignUnits, UnitFactors,
    testing::Values(UnitCase{"inch", adsk::fusion::InchDistanceUnits, 0x421D7AF6},
                    UnitCase{"meter", adsk::fusion::MeterDistanceUnits, 0x3F800000},
                    UnitCase{"centimeter", adsk::fusion::CentimeterDistanceUnits, 0x42C80000},
                    UnitCase{"millimeter", adsk::fusion::MillimeterDistanceUnits, 0x447A0000},
                    UnitCase{"foot", adsk::fusion::FootDistanceUnits, 0x4051F948},
                    UnitCase{"yard", adsk::fusion::YardDistanceUnits, 0x3F8BFB85},
                    UnitCase{"micron", adsk::fusion::MicronDistanceUnits, 0x49742400},
                    UnitCase{"hectometer", adsk::fusion::HectometerDistanceUnits, 0x3C23D70A},
                    UnitCase{"mile", adsk::fusion::MileDistanceUnits, 0x3A22E384},
                    UnitCase{"mil", adsk::fusion::MilDistanceUnits, 0x4719CA14},
                    UnitCase{"nautical mile", adsk::fusion::NauticalMileDistanceUnits, 0x3A0D8BE3}),
    nimbrel_test::LabelName());

namespace {

// The text varies while the unit stays inches; the "mm" case makes the two contradict each other.
struct UnitTextCase {
    const char* label;
    const char* text;
};

class InchesWrittenAs : public testing::TestWithParam<UnitTextCase> {};

} // namespace

// A factor taken from the text would give 1000 for "mm" instead of the 39.37 inches in a metre,
// and might not recognise the quote sign at all.
TEST_P(InchesWrittenAs, TheUnitIsTheDisplayUnitWhateverItsText) {
    FusionExporter context(nullptr, nullptr);
    auto document = make<SimDocument>("Part");
    document->add_design(adsk::fusion::InchDistanceUnits, "Root")->units_manager_->units_ =
        GetParam().text;
    EXPECT_EQ(compute_unit_scale(context, document), 39.370079040527344f);
}

INSTANTIATE_TEST_SUITE_P(DesignUnits, InchesWrittenAs,
                         testing::Values(UnitTextCase{"in", "in"}, UnitTextCase{"inch", "inch"},
                                         UnitTextCase{"double quote", "\""},
                                         UnitTextCase{"mm", "mm"}),
                         nimbrel_test::LabelName());

TEST(DesignUnits, LastDesignWithAKnownUnitDecides) {
    FusionExporter context(nullptr, nullptr);
    auto document = make<SimDocument>("Part");
    // With no design at all the factor is 1, as for metres.
    EXPECT_EQ(compute_unit_scale(context, document), 1.0f);
    document->add_design(adsk::fusion::MillimeterDistanceUnits, "A");
    document->add_drawing();
    document->add_design(adsk::fusion::FootDistanceUnits, "B");
    // A unit of a later host that this add-in does not know.
    document->add_design(static_cast<adsk::fusion::DistanceUnits>(11), "C");
    // A value that no step here would produce, so any write to it shows.
    context.length_scale = 42.0f;
    // 3.28084 feet in a metre: B wins over A because it comes later, and C, though last, is passed
    // over without resetting the result. The drawing between them has no say.
    EXPECT_EQ(compute_unit_scale(context, document), 3.2808399200439453f);
    EXPECT_EQ(context.length_scale, 42.0f) << "compute_unit_scale leaves length_scale alone";
    // A null document raises instead of giving the default of 1 that a document without designs
    // gets.
    EXPECT_THROW(compute_unit_scale(context, nullptr), std::exception);
}

namespace {

using nimbrel_test::read_file;

// Turns a state into text so that two can be compared with one EXPECT_EQ and a failure prints the
// difference. A field added to ComponentState has to be added here too, or the tests will not
// notice when it changes.
std::string describe(const ComponentState& state) {
    std::ostringstream out;
    out << state.visible << " " << state.area << " " << state.volume;
    for (const ComponentState::Body& body : state.bodies) {
        out << " " << body.name << "=" << body.visible;
        for (int32_t material : body.face_materials) {
            // A negative index means that the face has no material; using it as a subscript would
            // read outside the list.
            out << " " << (material < 0 ? "-" : body.materials[size_t(material)]);
        }
    }
    for (const std::string& child : state.child_components) {
        out << " >" << child;
    }
    return out.str();
}

/// Every field of every state, one placement a line, then the states by name.
std::string describe(const FusionExporter::ComponentStates& states) {
    std::ostringstream out;
    // The placement number is printed too, so states that are equal in content but were numbered
    // anew still compare as different.
    for (const auto& [key, place] : states.places()) {
        out << std::get<0>(key) << "/" << std::get<1>(key) << "#" << std::get<2>(key) << "="
            << place << ": " << describe(states.state(place)) << "\n";
    }
    // The states by name are a second view of the same data; printing both catches a change that
    // reaches only one of them.
    for (const auto& [name, state] : states.bodies_by_name) {
        out << name << ": " << describe(*state) << "\n";
    }
    return out.str();
}

// Includes the target and the settings beside the states, because a confirmed transfer is kept per
// renderer process and model set.
std::string describe(
    const std::map<FusionExporter::ModelSetTarget, FusionExporter::ConfirmedTransfer>& confirmed) {
    std::string out;
    for (const auto& [target, transfer] : confirmed) {
        out += std::to_string(target.renderer_process_id) + " " + target.model_set + " " +
               std::to_string(transfer.settings.unit_scale) + " " +
               std::to_string(transfer.settings.up_axis) + ":\n" + describe(transfer.states);
    }
    return out;
}

/// The material digest of the part's first face, as the state of its placement records it.
std::string part_material(const FusionExporter::ComponentStates& states) {
    const ComponentState* part = states.find_path({{"Assembly", 0}, {"Part", 0}});
    // A missing placement yields text that matches no digest, so a test fails with a readable
    // message and not on a null pointer.
    return part ? part->bodies.at(0).materials.at(0) : "no part";
}

// A millimetre design whose root holds one body and places one part.
class ExportCommand : public ::testing::Test {
protected:
    // The part's body carries the paint that the state tests exchange for chrome. The root's body
    // has no appearance, normals or texture coordinates, so each export also covers a bare mesh.
    ExportCommand() {
        design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Assembly");
        part = design->add_component("Part", 1, 1);
        nimbrel_test::add_unit_triangle(part->add_body("Block", paint)->add_face());
        design->root_->add_occurrence(part);
        design->root_->add_body("Base")->add_face()->add_mesh({0, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {},
                                                              {0, 1, 2});
    }

    /// As a confirmed render leaves the context.
    void rendered() {
        context.build_scene(document);
        context.confirm_transfer({}, {});
    }

    // One answer is needed for each export, queued before it runs. An empty optional is a
    // cancelled dialog, while an empty string is a dialog that was accepted without a path.
    void answer(std::optional<std::string> path) {
        application->user_interface_->file_dialog_answers.push_back(std::move(path));
    }
    std::string path(const char* name) const { return (scratch.path() / name).string(); }
    void export_document() { export_scene(context, document); }
    // Dialogs pile up over a test, so the newest belongs to the last export.
    adsk::sim::SimFileDialog& last_dialog() {
        return *application->user_interface_->file_dialogs.back();
    }

    // The document and the context are both made from the application, so it has to be declared
    // ahead of them.
    adsk::sim::InstalledApplication application;
    Ptr<SimDocument> document = application->add_document("Bench v3");
    Ptr<SimAppearance> paint = make<SimAppearance>("paint", "Paint");
    Ptr<adsk::sim::SimDesign> design;
    Ptr<SimComponent> part;
    FusionExporter context{application->user_interface_, application.application};
    nimbrel_test::ScratchDir scratch;
};

} // namespace

TEST_F(ExportCommand, DialogProposesTheDocumentNameUnchanged) {
    answer(std::nullopt);
    export_document();
    auto& dialog = last_dialog();
    EXPECT_EQ(dialog.filter_, "Nimbrel scene (*.nbs)");
    EXPECT_EQ(dialog.filter_index_, 0);
    EXPECT_EQ(dialog.initial_directory_, "%CSIDL_MYDOCUMENTS%");
    // The version suffix stays and no extension is added; only the fallback name for an unnamed
    // document carries ".nbs" itself.
    EXPECT_EQ(dialog.initial_filename_, "Bench v3");
    EXPECT_EQ(dialog.shown, adsk::sim::Shown::Save);

    document->name_ = "";
    answer(std::nullopt);
    export_document();
    EXPECT_EQ(last_dialog().initial_filename_, "Untitled.nbs");
}

TEST_F(ExportCommand, CancelOrEmptyChoiceWritesNothingAndTouchesNothing) {
    rendered();
    // The maps differ from each other, so that swapping or rebuilding either one shows.
    part->bodies_->items[0]->appearance_ = make<SimAppearance>("chrome", "Chrome");
    context.build_scene(document);
    // Taken as text before the command runs, since the maps themselves are what it might alter.
    const std::string sent = describe(context.sent_states);
    const std::string current = describe(context.current_states);
    const std::string confirmed = describe(context.confirmed_states);
    // If the two were equal, swapping them would go unnoticed by the checks below.
    ASSERT_NE(sent, current);
    // 3 and 4 cannot come from this design, whose millimetres give 1000 and 10, so they reveal a
    // command that sets the units before it knows the choice.
    context.unit_scale = 3.0f;
    context.length_scale = 4.0f;
    for (std::optional<std::string> choice :
         {std::optional<std::string>(), std::optional(std::string())}) {
        answer(choice);
        export_document();
        // A finished export leaves an object layer in the context, so null here shows that no
        // scene was opened.
        EXPECT_EQ(context.object_layer, nullptr);
        EXPECT_EQ(describe(context.sent_states), sent);
        EXPECT_EQ(describe(context.current_states), current);
        EXPECT_EQ(describe(context.confirmed_states), confirmed);
        EXPECT_EQ(context.unit_scale, 3.0f);
        EXPECT_EQ(context.length_scale, 4.0f);
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
    }
}

TEST_F(ExportCommand, WritesEveryComponentWithBodiesAndNoCamera) {
    // Everything is confirmed as sent before the export. A file has no earlier state to build on,
    // so it must still hold all components in full.
    rendered();
    answer(path("bench.nbs"));
    export_document();
    std::string scene = read_file(path("bench.nbs"));
    EXPECT_EQ(scene.find("flags 1\n"), std::string::npos) << "every component counts as new";
    EXPECT_NE(scene.find("group \"Block\""), std::string::npos);
    EXPECT_NE(scene.find("group \"Base\""), std::string::npos);
    // 1000 millimetres in a metre, the same value as unit_scale.
    EXPECT_NE(scene.find("\"meter_scale\" 1000,"), std::string::npos);
    EXPECT_EQ(scene.find("\ncamera "), std::string::npos);
    EXPECT_EQ(scene.find("import_use_camera"), std::string::npos);
    // The layer stays with the context after the command, which is why some tests below reset it
    // before they read the file.
    EXPECT_NE(context.object_layer, nullptr);
    EXPECT_EQ(context.length_scale, 10.0f);
}

// The file is written right after the build, so each mesh is read from the host as it is written
// and never held beside all the others.
TEST_F(ExportCommand, ReadsEachMeshOnceWhileWritingIt) {
    std::vector<std::string> steps_at_reads;
    for (const auto& body : {part->bodies_->items[0], design->root_->bodies_->items[0]}) {
        // The callback fires when the host's mesh hands out an array and notes which step the
        // dialog shows at that moment. It refers to the local vector, so no mesh may be read after
        // this test body ends.
        body->faces_->items[0]->mesh_manager_->display_meshes_->items[0]->on_array_read = [&] {
            steps_at_reads.push_back(
                application->user_interface_->progress_dialogs.back()->messages.back());
        };
    }
    answer(path("bench.nbs"));
    export_document();
    // More than eight would mean that a mesh was read twice. The empty arrays of the root's mesh
    // are asked for as well.
    ASSERT_EQ(steps_at_reads.size(), 8u) << "four arrays of each of the two meshes";
    for (const std::string& step : steps_at_reads) {
        // rfind with position 0 looks only at the start of the text. A read during the build would
        // show "Converting components" instead.
        EXPECT_EQ(step.rfind("Writing: ", 0), 0u) << step;
    }
    EXPECT_FALSE(context.read_meshes_when_written) << "a later render reads while it builds";
}

// A sheet-metal part's document holds its flat pattern beside the design, as a product whose class
// derives from Design; it is the same part unfolded.
TEST_F(ExportCommand, ASheetMetalDocumentExportsOneCopyOfThePartInTheDesignsUnits) {
    // The first export, made before the flat pattern exists, is the reference for the second.
    answer(path("design.nbs"));
    export_document();
    const size_t visits = count_component_visits(document);

    // Inches and a larger triangle differ from the design in both respects, so taking either the
    // units or the geometry from the pattern would change the file. As the last product it would
    // also decide the units if it counted as a design.
    auto pattern = document->add_flat_pattern(adsk::fusion::InchDistanceUnits, "Flat Pattern");
    // Checks the premise: a cast to Design alone cannot tell the pattern from the real design.
    ASSERT_TRUE(Ptr<adsk::fusion::Design>(pattern)) << "a flat pattern casts to a design";
    auto unfolded = pattern->add_component("Part", 2, 1);
    unfolded->add_body("Unfolded")
        ->add_face()
        ->add_mesh({0, 0, 0, 9, 0, 0, 0, 9, 0}, {}, {}, {0, 1, 2});
    pattern->root_->add_occurrence(unfolded);
    answer(path("sheet_metal.nbs"));
    export_document();

    // Compares whole files, so one extra group or another scale is enough to fail.
    EXPECT_EQ(read_file(path("sheet_metal.nbs")), read_file(path("design.nbs")));
    EXPECT_EQ(count_component_visits(document), visits);
}

namespace {

// one_unit_in_cm is the length of one design unit in centimetres, the unit in which the mesh
// coordinates are given.
struct OwnUnitCase {
    const char* label;
    adsk::fusion::DistanceUnits unit;
    float one_unit_in_cm;
    const char* meter_scale;
};

// Inherits the fixture for its context and folder; the test replaces only the document.
class DesignInItsOwnUnit : public ExportCommand, public testing::WithParamInterface<OwnUnitCase> {};

} // namespace

TEST_P(DesignInItsOwnUnit, ADesignInYardsOrMicronsIsWrittenInItsOwnUnit) {
    const OwnUnitCase& c = GetParam();
    document = application->add_document("Plate");
    // The application must name the new document as active too, or it would still point to the
    // fixture's.
    application->active_document_ = document;
    const float u = c.one_unit_in_cm;
    document->add_design(c.unit, "Plate")
        ->root_->add_body("Plate")
        ->add_face()
        ->add_mesh({0, 0, 0, u, 0, 0, 0, 2 * u, 0}, {}, {}, {0, 1, 2});
    // The triangle's sides are one and two units long. For yards, 91.44 cm times 0.0109361 units
    // per centimetre gives 1, and for microns 0.0001 cm times 10000 does, so both cases expect the
    // vertices 1 0 0 and 0 2 0.
    answer(path("plate.nbs"));
    export_document();
    context.object_layer.reset();
    std::string scene = read_file(path("plate.nbs"));
    EXPECT_NE(scene.find(c.meter_scale), std::string::npos) << scene;
    EXPECT_NE(scene.find("\"vertices\" [ 0 0 0,1 0 0,0 2 0 ]"), std::string::npos) << scene;
}

// The scale is expected with six significant digits, so the yard's factor reads 1.09361 and a
// million microns 1e+06.
INSTANTIATE_TEST_SUITE_P(ExportCommand, DesignInItsOwnUnit,
                         testing::Values(OwnUnitCase{"yard", adsk::fusion::YardDistanceUnits,
                                                     91.44f, "\"meter_scale\" 1.09361,"},
                                         OwnUnitCase{"micron", adsk::fusion::MicronDistanceUnits,
                                                     0.0001f, "\"meter_scale\" 1e+06,"}),
                         nimbrel_test::LabelName());

TEST_F(ExportCommand, UnitsAreReadAgainByEveryCommand) {
    answer(path("mm.nbs"));
    export_document();
    // Changes the units of the same design between two exports with one context, so a factor
    // remembered from the first would give 1000 again.
    design->units_manager_ =
        make<adsk::sim::SimFusionUnitsManager>(adsk::fusion::InchDistanceUnits);
    answer(path("in.nbs"));
    export_document();
    context.object_layer.reset();
    const std::string scene = read_file(path("in.nbs"));
    EXPECT_NE(scene.find("\"meter_scale\" 39.3701,"), std::string::npos);
    // The part's triangle has sides of 1 cm, and 1 / 2.54 is 0.393701 inches. Scale and vertices
    // are both checked, because they come from two separate factors.
    EXPECT_NE(scene.find("\"vertices\" [ 0 0 0,0.393701 0 0,0 0.393701 0 ]"), std::string::npos)
        << scene;
}

TEST_F(ExportCommand, UpVectorIsOneWhateverTheUpAxisPreference) {
    // A preference set to Z up would show in the file if the export followed it.
    application->preferences_->general_->up_axis = adsk::core::ZUpModelingOrientation;
    answer(path("bench.nbs"));
    export_document();
    context.object_layer.reset();
    EXPECT_NE(read_file(path("bench.nbs")).find("\"import_up_vector\" 1,"), std::string::npos);
}

TEST_F(ExportCommand, ExportBetweenTwoRendersLeavesSentStatesAlone) {
    rendered();
    part->bodies_->items[0]->appearance_ = make<SimAppearance>("chrome", "Chrome");
    answer(path("bench.nbs"));
    export_document();
    // The export's build goes into the current states, so they hold chrome, while the sent states
    // still hold paint. The next render compares with the latter and so still finds the change to
    // send.
    EXPECT_EQ(part_material(context.current_states),
              material_digest(part->bodies_->items[0]->appearance_));
    EXPECT_EQ(part_material(context.sent_states), material_digest(paint));
}

TEST_F(ExportCommand, FailedExportStillRestoresSentStates) {
    rendered();
    // The build fails at the part's empty occurrence, after the export has already begun to work
    // on the states.
    part->add_occurrence(nullptr);
    answer(path("bench.nbs"));
    EXPECT_THROW(export_document(), std::exception);
    // The sent part has no children, as at the last render; a state left over from the failed
    // build could not pass for it.
    const ComponentState* sent_part = context.sent_states.find_path({{"Assembly", 0}, {"Part", 0}});
    ASSERT_NE(sent_part, nullptr);
    EXPECT_EQ(sent_part->child_components.size(), 0u);
}

TEST_F(ExportCommand, UnopenablePathRaisesBeforeTouchingTheContext) {
    answer(path("no such folder/bench.nbs"));
    // Written out in place of EXPECT_THROW because the text of the error is checked too: it has to
    // name the path, so that the user can tell what could not be opened.
    try {
        export_document();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no such folder"), std::string::npos);
    }
    // The file is opened before the build, so a path that fails leaves the context without a
    // scene.
    EXPECT_EQ(context.object_layer, nullptr);
}

TEST_F(ExportCommand, ChosenDashIsAFileNotStandardOutput) {
    auto previous = std::filesystem::current_path();
    // The answer is a relative name, so the working directory decides where the file lands. It
    // belongs to the whole process and is put back below for the tests that follow.
    std::filesystem::current_path(scratch.path());
    // Many tools read a lone dash as standard output; here it has to stay an ordinary file name.
    answer("-");
    export_document();
    context.object_layer.reset();
    std::filesystem::current_path(previous);
    // The group is called "Bench" although the document is "Bench v3" and the design "Assembly":
    // the scene takes the document's name without its version, unlike the file dialog, which
    // proposes it whole.
    EXPECT_NE(read_file(scratch.path() / "-").find("group \"Bench\""), std::string::npos);
}
