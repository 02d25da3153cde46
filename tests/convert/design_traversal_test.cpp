// The design walked into scene groups: what a first pass sends and what each edit changes after it.
#include "convert/DocumentName.h"
#include "convert/FusionExporter.h"
#include "group_flag_names.h"
#include "scene/QorGroup.h"
#include "scene/TriangleObject.h"
#include "sim/SimDesign.h"
#include "support/RecordingSceneApi.h"
#include "support/sim_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using adsk::core::Ptr;
using adsk::sim::make;
using adsk::sim::SimAppearance;
using adsk::sim::SimComponent;
using adsk::sim::SimDesign;
using adsk::sim::SimDocument;
using adsk::sim::SimOccurrence;

// The cases agree with one rule: a name is cut at its last space if the second character after
// that space is a digit. So "Box 12" and "Box a1" are cut, while "Bracket 7" has no second
// character and "Box 1a" has a letter there. "Box v2 " ends in its last space, so nothing follows
// to be judged, and " v3" leaves an empty name.
TEST(CleanDocumentName, CutsOnlyAVersionSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"Bracket v12", "Bracket"},
        {"Bracket", "Bracket"},
        {"Big box", "Big box"},
        {"Bracket 7", "Bracket 7"},
        {"Box v", "Box v"},
        {"Box 12", "Box"},
        {"Box 1a", "Box 1a"},
        {"Box a1", "Box"},
        {"Part v2b", "Part"},
        {"A b c v2", "A b c"},
        {"Box v2 ", "Box v2 "},
        {"", ""},
        {" v3", ""},
    };
    for (const auto& [name, cleaned] : cases) {
        // The quotes in the message make leading and trailing spaces visible when a case fails.
        EXPECT_EQ(clean_document_name(name), cleaned) << '"' << name << '"';
    }
}

namespace {

// Walks a built tree into one line per group: depth, name, what its flags mean and the
// translation if any.
void outline(const qor::QorGroup& group, int depth, std::string& out) {
    out +=
        std::string(depth * 2, ' ') + group.name() + ", " + nimbrel_test::flags_name(group.flags());
    // Groups without a transform get no position, which tells placements apart from the document,
    // body and appearance groups. The rotation part is not printed, so a test about it has to look
    // at the matrix itself.
    if (group.has_transform()) {
        char text[64];
        // The translation sits in elements 12 to 14. Three %g numbers take at most 13 characters
        // each, so the line fits in the 64 bytes, and snprintf would cut a longer one instead of
        // overrunning.
        std::snprintf(text, sizeof text, " at %g %g %g", group.matrix()[12], group.matrix()[13],
                      group.matrix()[14]);
        out += text;
    }
    out += "\n";
    for (const auto& child : group.groups()) {
        // The cast to a reference throws std::bad_cast if a child is some other kind of object, so
        // an unexpected node fails the test instead of being skipped.
        outline(dynamic_cast<const qor::QorGroup&>(*child), depth + 1, out);
    }
}

// A millimetre design: the root places a bracket twice and a hidden spare; each bracket has one
// body of two faces.
class Traversal : public ::testing::Test {
protected:
    // Runs after the member initialisers below, so the exporter, the document and the paint exist
    // already, while the design, component and occurrence handles are filled in here. Each test
    // gets its own set and may edit it freely.
    Traversal() {
        // Translations are multiplied by this, so the right bracket's move by 1, 2, 3 appears in
        // the outlines as 10 20 30.
        context.length_scale = 10.0f;
        design = document->add_design(adsk::fusion::MillimeterDistanceUnits, "Assembly");
        bracket = design->add_component("Bracket", 12, 3);
        auto body = bracket->add_body("Plate", paint);
        for (int i = 0; i < 2; ++i) {
            nimbrel_test::add_unit_triangle(body->add_face());
        }
        // Both occurrences share one component. An edit to the bracket therefore reaches both
        // placements, while an edit to left or right stays with that one.
        left = design->root_->add_occurrence(bracket);
        right = design->root_->add_occurrence(bracket);
        right->translate(1, 2, 3);
        spare = design->root_->add_occurrence(design->add_component("Spare"));
        spare->visible_ = false;
    }

    /// A build that the renderer confirmed, so the next compares against it.
    std::string build() {
        std::string out;
        outline(*context.build_scene(document), 0, out);
        // Reached only if build_scene returns. When it throws, nothing is confirmed and the sent
        // states remain those of the last good build. The same empty target and settings are used
        // on each call, so successive builds count as one transfer history.
        context.confirm_transfer({}, {});
        return out;
    }

    FusionExporter context{nullptr, nullptr};
    // The outlines start with "Bench" because the version suffix is cut from the document's name.
    Ptr<SimDocument> document = make<SimDocument>("Bench v3");
    Ptr<SimAppearance> paint = make<SimAppearance>("paint", "Paint");
    Ptr<SimDesign> design;
    Ptr<SimComponent> bracket;
    Ptr<SimOccurrence> left, right, spare;
};

} // namespace

// The bench's root as a first build gives it, every component with its bodies.
const std::string first_pass_outline = "  Assembly, changed\n"
                                       "    Bracket, changed at 0 0 0\n"
                                       "      Plate, body\n"
                                       "        Plate, appearance\n"
                                       "    Bracket, changed at 10 20 30\n"
                                       "      Plate, body\n"
                                       "        Plate, appearance\n"
                                       "    Spare, changed at 0 0 0\n";

TEST_F(Traversal, FirstPassSendsEveryComponentWithItsBodies) {
    // Plate has two faces but one appearance group, since both use the body's paint. The hidden
    // spare still gets a group, without any bodies.
    EXPECT_EQ(build(), "Bench, no flags\n" + first_pass_outline);
    EXPECT_EQ(context.sent_states.size(), 4u) << "one state per placement";
    // A path step is a component name and a number that counts the placements of that name under
    // the same parent, from 0. {"Bracket", 1} is thus the right-hand bracket.
    EXPECT_NE(context.sent_states.find_path({{"Assembly", 0}, {"Bracket", 1}}), nullptr);
}

// A part placed with and without an appearance of its occurrence has a state per placement.
TEST_F(Traversal, EachPlacementOfAPartHasTheStateOfItsOwnAppearance) {
    auto washer = design->add_component("Washer");
    nimbrel_test::add_unit_triangle(washer->add_body("Ring")->add_face());
    Ptr<SimAppearance> chrome = make<SimAppearance>("chrome", "Chrome");
    design->root_->add_occurrence(washer);
    design->root_->add_occurrence(washer)->appearance_ = chrome;
    // The build is not confirmed, so the states to look at are those of the current pass and not
    // the sent ones.
    context.build_scene(document);
    const ComponentState* plain =
        context.current_states.find_path({{"Assembly", 0}, {"Washer", 0}});
    const ComponentState* chromed =
        context.current_states.find_path({{"Assembly", 0}, {"Washer", 1}});
    // Stops the test here if either path is missing, because both pointers are dereferenced below.
    ASSERT_TRUE(plain && chromed);
    EXPECT_FALSE(plain->differs_from(ComponentState::of(washer, nullptr, true)));
    EXPECT_FALSE(chromed->differs_from(ComponentState::of(washer, chrome, true)));
    EXPECT_TRUE(chromed->differs_from(*plain));
}

TEST_F(Traversal, TransformIsReadColumnByColumnWithScaledTranslation) {
    // The cells are written row by row: a quarter turn about z with 1, 2, 3 in the last column.
    // The expected matrix lists the same values column by column, so the first four are 0, 1, 0, 0
    // and the translation lands at the end, times ten. A quarter turn differs from its transpose,
    // so mixing up rows and columns would show.
    left->transform_->cells = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    auto root = context.build_scene(document);
    const auto& assembly = dynamic_cast<const qor::QorGroup&>(*root->groups().at(0));
    const auto& placed = dynamic_cast<const qor::QorGroup&>(*assembly.groups().at(0));
    EXPECT_EQ(placed.matrix(),
              (std::array<double, 16>{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}));
}

TEST_F(Traversal, HidingAnOccurrenceSendsItsComponentChangedAndEmpty) {
    // Confirms the state in which both brackets are visible, the baseline against which the hiding
    // shows as a change.
    build();
    right->visible_ = false;
    // The right bracket is flagged changed but has no body groups, and the left one is untouched,
    // because states belong to placements and not to the shared component.
    EXPECT_EQ(build(), "Bench, no flags\n"
                       "  Assembly, unchanged\n"
                       "    Bracket, unchanged at 0 0 0\n"
                       "    Bracket, changed at 10 20 30\n"
                       "    Spare, unchanged at 0 0 0\n");
    // The hidden placement is remembered as sent with visible off, so showing it again will count
    // as a change.
    EXPECT_FALSE(context.sent_states.find_path({{"Assembly", 0}, {"Bracket", 1}})->visible);
    // The hidden group was the last sent under the name, so a renderer that keeps a name's bodies
    // holds none for it: the visible placement sends its bodies again, and then the hidden one
    // must say it holds none.
    EXPECT_EQ(build(), "Bench, no flags\n"
                       "  Assembly, unchanged\n"
                       "    Bracket, changed at 0 0 0\n"
                       "      Plate, body\n"
                       "        Plate, appearance\n"
                       "    Bracket, changed at 10 20 30\n"
                       "    Spare, unchanged at 0 0 0\n");
}

namespace {

// The component groups flagged new or changed, depth first.
void changed_components(const qor::QorGroup& group, std::vector<std::string>& out) {
    // The parent is recorded before its children, which fixes the order of the expected lists, as
    // in "Assembly", "Hinge". A component that was not sent before carries the same flag as an
    // edited one.
    if (group.flags() == group_flags::changed_component) {
        out.push_back(group.name());
    }
    for (const auto& child : group.groups()) {
        changed_components(dynamic_cast<const qor::QorGroup&>(*child), out);
    }
}

// One edit made between two builds, with the components that must then be flagged. A name is
// listed once per flagged placement, so a change to the shared bracket expects "Bracket" twice.
struct Edit {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture and have to reach what
    // they edit through the three arguments.
    void (*apply)(SimDocument& document, SimDesign& design, SimComponent& bracket);
    std::vector<std::string> changed;
    std::string outline = {}; // when given, the whole second build
};

// The second build's outline when no component changed: groups and placements only.
const std::string unchanged_outline = "  Assembly, unchanged\n"
                                      "    Bracket, unchanged at 0 0 0\n"
                                      "    Bracket, unchanged at 10 20 30\n"
                                      "    Spare, unchanged at 0 0 0\n";

void PrintTo(const Edit& edit, std::ostream* out) {
    *out << edit.name;
}

// Traversal already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class TraversalEdit : public Traversal, public ::testing::WithParamInterface<Edit> {};

} // namespace

// The first build is confirmed and becomes the baseline, then the edit is applied and a second
// build is compared with it. That second build needs no confirming, as no third one follows.
TEST_P(TraversalEdit, ChangesExactlyTheEditedComponent) {
    build();
    GetParam().apply(*document, *design, *bracket);
    const auto tree = context.build_scene(document);
    std::vector<std::string> changed;
    changed_components(*tree, changed);
    EXPECT_EQ(changed, GetParam().changed);
    // Cases without an outline check just the list of flagged components.
    if (!GetParam().outline.empty()) {
        std::string out;
        outline(*tree, 0, out);
        EXPECT_EQ(out, GetParam().outline);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TraversalEdit,
    ::testing::Values(
        Edit{"Nothing",
             [](SimDocument&, SimDesign&, SimComponent&) {},
             {},
             "Bench, no flags\n" + unchanged_outline},
        Edit{"OccurrenceMoved",
             [](SimDocument&, SimDesign& d, SimComponent&) {
                 // A move of 5 becomes 50 in the outline, yet nothing is flagged: the placement's
                 // transform travels with its group and is not part of the component's state.
                 d.root_->occurrences_->items[0]->translate(0, 0, 5);
             },
             {},
             "Bench, no flags\n"
             "  Assembly, unchanged\n"
             "    Bracket, unchanged at 0 0 50\n"
             "    Bracket, unchanged at 10 20 30\n"
             "    Spare, unchanged at 0 0 0\n"},
        Edit{"DocumentRenamed",
             [](SimDocument& doc, SimDesign&, SimComponent&) { doc.name_ = "Workbench v4"; },
             {},
             "Workbench, no flags\n" + unchanged_outline},
        Edit{"FaceAppearanceChanged",
             [](SimDocument&, SimDesign&, SimComponent& b) {
                 // Plate's second face gets an appearance of its own and the first keeps the
                 // paint, so the body now splits into two appearance groups under both placements.
                 b.bodies_->items[0]->faces_->items[1]->appearance_ =
                     make<SimAppearance>("chrome", "C");
             },
             {"Bracket", "Bracket"},
             "Bench, no flags\n"
             "  Assembly, unchanged\n"
             "    Bracket, changed at 0 0 0\n"
             "      Plate, body\n"
             "        Plate, appearance\n"
             "        Plate, appearance\n"
             "    Bracket, changed at 10 20 30\n"
             "      Plate, body\n"
             "        Plate, appearance\n"
             "        Plate, appearance\n"
             "    Spare, unchanged at 0 0 0\n"},
        Edit{"BodyHidden",
             [](SimDocument&, SimDesign&, SimComponent& b) {
                 // A hidden body is still sent, as a group flagged empty. The body is hidden in
                 // the shared component, so both placements change.
                 b.bodies_->items[0]->visible_ = false;
             },
             {"Bracket", "Bracket"},
             "Bench, no flags\n"
             "  Assembly, unchanged\n"
             "    Bracket, changed at 0 0 0\n"
             "      Plate, empty body\n"
             "    Bracket, changed at 10 20 30\n"
             "      Plate, empty body\n"
             "    Spare, unchanged at 0 0 0\n"},
        Edit{"BodyAdded",
             [](SimDocument&, SimDesign&, SimComponent& b) { b.add_body("Rib"); },
             {"Bracket", "Bracket"}},
        Edit{"BodyRemoved",
             [](SimDocument&, SimDesign&, SimComponent& b) { b.bodies_->items.clear(); },
             {"Bracket", "Bracket"}},
        Edit{"BodyRenamed",
             [](SimDocument&, SimDesign&, SimComponent& b) { b.bodies_->items[0]->name_ = "P"; },
             {"Bracket", "Bracket"}},
        Edit{"MeasureChanged",
             [](SimDocument&, SimDesign&, SimComponent& b) { b.physical_properties_->area_ = 13; },
             {"Bracket", "Bracket"}},
        Edit{"SecondPlacementOfAChild",
             [](SimDocument&, SimDesign& d, SimComponent&) {
                 // The third bracket has no earlier state and is flagged alone. Assembly stays
                 // unchanged because its set of child names already held "Bracket".
                 d.root_->add_occurrence(d.root_->occurrences_->items[0]->component_);
             },
             {"Bracket"}},
        Edit{"NewChildComponent",
             [](SimDocument&, SimDesign& d, SimComponent&) {
                 // Here the child name is new to the set, so Assembly is flagged along with the
                 // hinge itself.
                 d.root_->add_occurrence(d.add_component("Hinge"));
             },
             {"Assembly", "Hinge"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The confirmed state holds a NaN area, which compares unequal to the next NaN, so neither bracket
// may come out unchanged although nothing was edited.
TEST_F(Traversal, NaNMeasureIsChangedOnEveryPass) {
    bracket->physical_properties_->area_ = std::nan("");
    build();
    EXPECT_EQ(build().find("Bracket, unchanged"), std::string::npos);
}

TEST_F(Traversal, EveryDesignOfTheDocumentInProductOrder) {
    // The drawing is added between the two designs to show that it yields no group and does not
    // disturb the designs' order.
    document->add_drawing();
    document->add_design(adsk::fusion::CentimeterDistanceUnits, "Fixture");
    EXPECT_EQ(build(), "Bench, no flags\n" + first_pass_outline + "  Fixture, changed\n");
}

TEST_F(Traversal, MissingComponentRaisesAndLeavesSentStates) {
    build();
    auto before = context.sent_states.size();
    // An occurrence without a component makes the build throw partway. The helper then never gets
    // to its confirmation, which is why the number of sent states has to stay the same.
    design->root_->add_occurrence(nullptr);
    EXPECT_THROW(build(), std::exception);
    EXPECT_EQ(context.sent_states.size(), before);
}

TEST_F(Traversal, AComponentLeftUnvisitedIsNotRememberedAsSent) {
    auto bolt = design->add_component("Bolt", 1, 1);
    nimbrel_test::add_unit_triangle(bolt->add_body("Shank")->add_face());
    spare->component_->add_occurrence(bolt);
    spare->visible_ = true;
    // With the spare visible the walk reaches the bolt inside it, and the bolt's state is
    // confirmed as sent.
    build();
    spare->visible_ = false;
    context.build_scene(document);
    // The walk does not go below a hidden occurrence. If the bolt were carried over regardless, it
    // would pass for delivered in a build that did not contain it.
    EXPECT_EQ(context.current_states.find_path({{"Assembly", 0}, {"Spare", 0}, {"Bolt", 0}}),
              nullptr);

    // A renderer that holds nothing of the document gets the build with the spare hidden; when
    // the spare shows again, the bolt is new to it.
    context.sent_states.clear();
    build();
    spare->visible_ = true;
    // Bolt is at depth three, below document, assembly and spare, which gives the six spaces. The
    // Shank line proves that its body is sent again and not just its group.
    EXPECT_NE(build().find("      Bolt, changed at 0 0 0\n        Shank, body\n"),
              std::string::npos);
}

namespace {

// The material names of a group's body meshes, depth first, each after its body's name.
void materials(const qor::QorGroup& group, std::string& out) {
    // Meshes of the group itself are listed before those of its child groups. The name printed is
    // that of the group holding the mesh, which for an appearance group is the body's name.
    for (const auto& node : group.nodes()) {
        auto& mesh = dynamic_cast<qor::TriangleObject&>(*node);
        out += group.name() + ": " + mesh.material()->name() + "\n";
    }
    for (const auto& child : group.groups()) {
        materials(dynamic_cast<const qor::QorGroup&>(*child), out);
    }
}

} // namespace

// An occurrence's appearance colours its own component's bodies; the occurrences nested in that
// component bring their own, or none.
namespace {

/// How many mesh nodes of the tree hold arrays of their own.
size_t meshes_holding_arrays(const qor::QorGroup& root) {
    size_t holding = 0;
    // An explicit stack takes the place of recursion. The order of visits does not matter, since
    // the result is just a count.
    std::vector<const qor::QorGroup*> pending{&root};
    while (!pending.empty()) {
        const qor::QorGroup* group = pending.back();
        pending.pop_back();
        for (const auto& node : group->nodes()) {
            const auto& mesh = dynamic_cast<const qor::TriangleObject&>(*node);
            // The condition adds 0 or 1, so a mesh counts once however many of its four arrays are
            // filled, including one that is only partly read.
            holding += !mesh.vertices().empty() || !mesh.triangles().empty() ||
                       !mesh.normals().empty() || !mesh.uvs().empty();
        }
        for (const auto& child : group->groups()) {
            pending.push_back(&dynamic_cast<const qor::QorGroup&>(*child));
        }
    }
    return holding;
}

} // namespace

// A tree written once need not hold every mesh: built so, it holds none until each is written,
// and writes what a tree holding them all writes, with as many host reads.
TEST_F(Traversal, MeshesReadWhenWrittenAreHeldOnlyWhileEachIsWritten) {
    auto top = design->root_->add_body("Top");
    // One normal for three vertices, which leads to the "Number of normals" error checked below.
    top->add_face()->add_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, {}, {0, 1, 2});
    // Vertices without indices, the source of the "No triangles defined" error.
    top->add_face()->add_mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {});
    auto undrawn = top->add_face();
    // This face has no display mesh, only a calculated one, so the fallback mesh goes through the
    // same comparison.
    undrawn->mesh_manager_->calculated_mesh_ = make<adsk::sim::SimTriangleMesh>();
    undrawn->mesh_manager_->calculated_mesh_->coordinates = {7, 0, 0, 1, 0, 0, 0, 1, 0};
    undrawn->mesh_manager_->calculated_mesh_->indices = {0, 2, 1};

    // Set only while a tree built for late reading is being written. While it is null the read
    // callback counts reads and does not look at what is held.
    const qor::QorGroup* written_tree = nullptr;
    std::map<const adsk::sim::SimTriangleMesh*, int> reads;
    size_t most_held = 0;
    auto watch = [&](const Ptr<adsk::sim::SimTriangleMesh>& mesh) {
        // The callback is stored in the mesh itself, so it captures a raw pointer: a counted one
        // would make the mesh keep itself alive. The other captures refer to locals of this test,
        // so the meshes must not be read after it ends.
        mesh->on_array_read = [&, host_mesh = mesh.get()] {
            ++reads[host_mesh];
            if (written_tree) {
                most_held = std::max(most_held, meshes_holding_arrays(*written_tree));
            }
        };
    };
    // The loop below goes through display meshes, so the calculated mesh has to be watched
    // separately.
    watch(undrawn->mesh_manager_->calculated_mesh_);
    for (const auto& body : {bracket->bodies_->items[0], top}) {
        for (const auto& face : body->faces_->items) {
            for (const auto& mesh : face->mesh_manager_->display_meshes_->items) {
                watch(mesh);
            }
        }
    }
    // Builds and writes the tree in one of the two modes and returns the recorded text with the
    // number of reads per host mesh. Clearing the counts first keeps the two runs comparable.
    auto written = [&](bool when_written) {
        reads.clear();
        context.read_meshes_when_written = when_written;
        std::shared_ptr<qor::QorGroup> tree = context.build_scene(document);
        // The flag is switched off before the tree is written, so the tree has to remember from
        // its building that its meshes are read late.
        context.read_meshes_when_written = false;
        if (when_written) {
            EXPECT_TRUE(reads.empty()) << "nothing is read while building";
            EXPECT_EQ(meshes_holding_arrays(*tree), 0u);
            // Set after the build checks and just before writing, so that the peak covers the
            // writing alone.
            written_tree = tree.get();
        }
        nimbrel_test::RecordedScene scene;
        scene.layer().emit(*tree);
        written_tree = nullptr;
        if (when_written) {
            EXPECT_EQ(meshes_holding_arrays(*tree), 0u) << "each is released once written";
        }
        return std::pair{scene.text(), reads};
    };

    const auto [all_held_text, all_held_reads] = written(false);
    const auto [one_held_text, one_held_reads] = written(true);
    EXPECT_EQ(one_held_text, all_held_text);
    EXPECT_NE(all_held_text.find("error(\"No triangles defined\")"), std::string::npos);
    EXPECT_NE(all_held_text.find("error(\"Number of normals"), std::string::npos);
    // Compares the counts mesh by mesh. The bracket's meshes are shared by two placements, and
    // reading late must not add or save a read for them.
    EXPECT_EQ(one_held_reads, all_held_reads);
    // Two faces of the bracket and three of Top.
    EXPECT_EQ(all_held_reads.size(), 5u) << "every mesh is read";
    // A peak of 0 would fail too: it would mean that the callback never saw a mesh with one array
    // stored while another was being read.
    EXPECT_EQ(most_held, 1u) << "the mesh being written, no other";
}

// Red is put on the arm's occurrence, and the arm holds one plain screw and one with brass. The
// plain screw must come out with the generic material and not red. The screws are listed before
// the arm's own body because nested occurrences come first among the arm's groups.
TEST(TraversalAppearance, AnOccurrenceAppearanceDoesNotReachNestedOccurrences) {
    auto document = make<SimDocument>("Lamp");
    auto design = document->add_design(adsk::fusion::CentimeterDistanceUnits, "Lamp");
    auto arm = design->add_component("Arm");
    auto screw = design->add_component("Screw");
    auto brass = make<SimAppearance>("brass", "Brass");
    for (const auto& component : {arm, screw}) {
        nimbrel_test::add_unit_triangle(component->add_body(component->name_)->add_face());
    }
    design->root_->add_occurrence(arm)->appearance_ = make<SimAppearance>("red", "Red");
    arm->add_occurrence(screw);
    arm->add_occurrence(screw)->appearance_ = brass;

    FusionExporter context(nullptr, nullptr);
    std::string out;
    materials(*context.build_scene(document), out);
    EXPECT_EQ(out, "Screw: Generic material\n"
                   "Screw: Brass\n"
                   "Arm: Red\n");
}
