// Change detection: what a component's state records and when two states differ.
#include "convert/ComponentState.h"
#include "convert/FusionExporter.h"
#include "group_flag_names.h"
#include "scene/QorGroup.h"
#include "sim/SimDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace adsk;

namespace {

// The baseline that the change cases edit. Its two bodies cover a known and an unknown box, and
// faces with and without an appearance. Plate's box lists minimum x, y, z and then maximum x, y,
// z, and its face numbers index its own material list, so {0, 1, 0} reads red, blue, red. Rib's
// single face holds -1, meaning no appearance, beside an empty material list. These material
// strings lack the length prefix that digest_id parses, so describe_bodies cannot be used on this
// state.
ComponentState sample() {
    ComponentState state;
    state.visible = true;
    state.area = 12.5;
    state.volume = 3.25;
    state.bodies = {{"Plate", true, {{0, 0, 0, 4, 4, 1}}, {0, 1, 0}, {"A1 red", "B2 blue"}},
                    {"Rib", false, std::nullopt, {-1}, {}}};
    state.child_components = {"Bolt", "Nut"};
    state.center_of_mass = {{1, 2, 3}};
    return state;
}

/// The appearance id a material digest starts with, after its length.
std::string digest_id(const std::string& digest) {
    // For a digest starting "2:A1" the colon is at 1, the count before it is 2, and the two
    // characters after it are the id, "A1". As the count comes first, the first colon ends it even
    // when the id holds a colon too. A string that does not start with a number makes std::stoul
    // throw.
    const size_t colon = digest.find(':');
    return digest.substr(colon + 1, std::stoul(digest.substr(0, colon)));
}

/// Per body: name, visibility and per face its appearance id ("-" for none).
std::string describe_bodies(const ComponentState& state) {
    std::string text;
    for (const ComponentState::Body& body : state.bodies) {
        text += body.name + (body.visible ? ":" : " (hidden):");
        for (int32_t material : body.face_materials) {
            text += ' ';
            // The sign is tested before the cast, since -1 turned into size_t would index far past
            // the end of the materials.
            text += material < 0 ? "-" : digest_id(body.materials[size_t(material)]);
        }
        text += '\n';
    }
    return text;
}

// One edit to sample() and whether it has to count as a difference. The name also becomes the
// suffix of the test's name, so it must be unique in the suite and made of letters, digits or
// underscores.
struct Change {
    const char* name;
    std::function<void(ComponentState&)> apply;
    bool differs;
};

// GoogleTest finds this overload through the argument's namespace when it prints a parameter.
// Without it a failing case would show as the raw bytes of the struct.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class ComponentStateChange : public ::testing::TestWithParam<Change> {};

// Compares in both directions, because a one-sided check, such as one that looks at a box only if
// the left state has it, would pass one way and fail the other. The other side is a fresh
// sample(), so the edit cannot reach it.
TEST_P(ComponentStateChange, DiffersExactlyWhenAFieldDoes) {
    ComponentState changed = sample();
    GetParam().apply(changed);
    EXPECT_EQ(changed.differs_from(sample()), GetParam().differs);
    EXPECT_EQ(sample().differs_from(changed), GetParam().differs);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Apart from the first, the cases each alter one aspect of the state and expect a difference. The
// area moves by 0.0000001, which rules out a tolerance in the comparison, and swapping the bodies
// alters nothing but their order, so order counts as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentStateChange,
    ::testing::Values(
        Change{"Nothing", [](ComponentState&) {}, false},
        Change{"Visible", [](ComponentState& s) { s.visible = false; }, true},
        Change{"Area", [](ComponentState& s) { s.area = 12.5000001; }, true},
        Change{"Volume", [](ComponentState& s) { s.volume = 0; }, true},
        Change{"AppearanceMovedToAnotherFace",
               [](ComponentState& s) {
                   // Two faces still use material 0 and one uses material 1, as in {0, 1, 0}.
                   // Comparing the material list or the number of uses would miss this, so the
                   // numbers have to be compared face by face.
                   s.bodies[0].face_materials = {1, 0, 0};
               },
               true},
        Change{"AppearanceEdited", [](ComponentState& s) { s.bodies[0].materials[1] = "B2 navy"; },
               true},
        Change{"FaceLosesItsAppearance",
               [](ComponentState& s) { s.bodies[0].face_materials[2] = -1; }, true},
        Change{"OneBodyHidden", [](ComponentState& s) { s.bodies[0].visible = false; }, true},
        Change{"BodyRenamed", [](ComponentState& s) { s.bodies[1].name = "Rim"; }, true},
        Change{"BodiesSwapped", [](ComponentState& s) { std::swap(s.bodies[0], s.bodies[1]); },
               true},
        Change{"BodyAdded",
               [](ComponentState& s) {
                   s.bodies.push_back({"Lid", true, std::nullopt, {}, {}});
               },
               true},
        Change{"ChildRemoved", [](ComponentState& s) { s.child_components.erase("Nut"); }, true},
        Change{"ChildReplaced",
               [](ComponentState& s) {
                   // Erasing and inserting keeps the set at two names, so a comparison of sizes
                   // alone would not notice.
                   s.child_components.erase("Nut");
                   s.child_components.insert("Washer");
               },
               true},
        Change{"CenterOfMassMoved",
               [](ComponentState& s) {
                   s.center_of_mass = {{1, 2, 3.5}};
               },
               true},
        Change{"CenterOfMassUnknown", [](ComponentState& s) { s.center_of_mass.reset(); }, true},
        Change{"BodyBoxMoved",
               [](ComponentState& s) {
                   // The box slides by one along x and keeps its size of 4 by 4 by 1, so its
                   // position matters and not just its extent.
                   s.bodies[0].bounds = {{1, 0, 0, 5, 4, 1}};
               },
               true},
        Change{"BodyBoxBecomesKnown",
               [](ComponentState& s) {
                   // Rib has no box in sample(), so this covers a known value against an unknown
                   // one.
                   s.bodies[1].bounds = {{0, 0, 0, 1, 1, 1}};
               },
               true},
        Change{"BodyBoxNan",
               [](ComponentState& s) {
                   s.bodies[0].bounds = {{0, 0, 0, nan, 4, 1}};
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// NaN is unequal to itself under IEEE comparison, so a state holding one differs even from the
// same object. A component with such a measure is therefore sent again on each pass instead of
// being taken for unchanged.
TEST(ComponentState, ANanMeasureDiffersFromEveryStateItselfIncluded) {
    // Pointers to members let one loop body put the NaN in the area first and the volume next,
    // with a fresh sample() each time so that one field is affected at a time.
    for (double ComponentState::*measure : {&ComponentState::area, &ComponentState::volume}) {
        ComponentState state = sample();
        state.*measure = nan;
        EXPECT_TRUE(state.differs_from(state));
        EXPECT_TRUE(state.differs_from(sample()));
        EXPECT_TRUE(sample().differs_from(state));
    }
    ComponentState nan_center = sample();
    // One NaN coordinate is enough, although the optional itself is set on both sides.
    nan_center.center_of_mass = {{1, nan, 3}};
    EXPECT_TRUE(nan_center.differs_from(nan_center));

    // Positive and negative zero differ in their bits but compare equal, so states have to be
    // compared by value and not byte by byte.
    ComponentState zero = sample(), negative_zero = sample();
    zero.area = 0.0;
    negative_zero.area = -0.0;
    EXPECT_FALSE(zero.differs_from(negative_zero));
}

// States are kept per exact name: components whose names differ only in case or accents are
// tracked apart, so an edit of one never shows as an edit of the other.
TEST(ComponentState, NamesThatDifferInCaseOrAccentsAreTrackedApart) {
    auto document = sim::make<sim::SimDocument>("Kit");
    auto design = document->add_design(fusion::CentimeterDistanceUnits, "Kit");
    std::vector<core::Ptr<sim::SimComponent>> parts;
    // The third name is "Bölt" in UTF-8, where the accented letter takes two bytes. Folding case
    // or stripping accents would merge the names into one.
    for (const char* name : {"Bolt", "bolt", "B\xC3\xB6lt"}) {
        parts.push_back(design->add_component(name, 1, 1));
        parts.back()->add_body(std::string(name) + " body");
        design->root_->add_occurrence(parts.back());
    }
    FusionExporter context(nullptr, nullptr);
    context.build_scene(document);
    // Confirming makes the states of this build the ones the next build compares with. Without it
    // the second build would have nothing to compare against and would flag the unedited parts
    // too.
    context.confirm_transfer({}, {});
    // One state for the root component and one for each of the three parts.
    EXPECT_EQ(context.sent_states.size(), 4u);

    parts[1]->physical_properties_->area_ = 2;
    std::vector<std::string> changed;
    const std::shared_ptr<qor::QorGroup> tree = context.build_scene(document);
    // The tree's own groups are the design roots and their child groups are the placed parts, so
    // two nested loops reach the placements without recursion.
    for (const auto& group : tree->groups()) {
        for (const auto& child : dynamic_cast<const qor::QorGroup&>(*group).groups()) {
            const auto& placed = dynamic_cast<const qor::QorGroup&>(*child);
            if (placed.flags() == group_flags::changed_component) {
                changed.push_back(placed.name());
            }
        }
    }
    EXPECT_EQ(changed, std::vector<std::string>{"bolt"});
}

// Gives each test its own part, with area 12.5 and volume 3.25, and three appearances to put on
// bodies and faces or to pass in as the one inherited from the placement.
class ComponentStateOf : public ::testing::Test {
protected:
    core::Ptr<sim::SimAppearance> a1 = sim::make<sim::SimAppearance>("A1", "Red");
    core::Ptr<sim::SimAppearance> b2 = sim::make<sim::SimAppearance>("B2", "Blue");
    core::Ptr<sim::SimAppearance> c3 = sim::make<sim::SimAppearance>("C3", "Green");
    core::Ptr<sim::SimComponent> part = sim::make<sim::SimComponent>("Part", 12.5, 3.25);
};

// A face takes its own appearance first, then its body's, then the one passed to
// ComponentState::of. Plate's faces therefore read A1 B2 A1, while the first Rib face has neither
// of its own and falls back to C3.
TEST_F(ComponentStateOf, RecordsMeasuresAppearancesBodiesAndChildren) {
    auto plate = part->add_body("Plate", a1);
    plate->add_face();
    plate->add_face(b2);
    plate->add_face();
    auto rib = part->add_body("Rib");
    rib->visible_ = false;
    rib->add_face(); // inherits c3
    rib->add_face(b2);
    part->add_body("Rib")->add_face(); // same name: recorded apart
    auto bolt = sim::make<sim::SimComponent>("Bolt");
    part->add_occurrence(bolt);
    part->add_occurrence(bolt);
    part->add_occurrence(sim::make<sim::SimComponent>("Nut"))->visible_ = false;

    ComponentState state = ComponentState::of(part, c3, false);
    EXPECT_FALSE(state.visible);
    EXPECT_EQ(state.area, 12.5);
    EXPECT_EQ(state.volume, 3.25);
    EXPECT_EQ(describe_bodies(state), "Plate: A1 B2 A1\nRib (hidden): C3 B2\nRib: C3\n");
    // Bolt is placed twice but listed once, and Nut is listed although its occurrence is hidden,
    // because children are recorded as a set of names.
    EXPECT_EQ(state.child_components, (std::set<std::string>{"Bolt", "Nut"}));
    // A host that gives neither leaves both unknown, which compares equal to itself.
    EXPECT_EQ(state.center_of_mass, std::nullopt);
    for (const ComponentState::Body& body : state.bodies) {
        EXPECT_EQ(body.bounds, std::nullopt);
    }

    part->physical_properties_->center_of_mass_ = sim::Triple{0.5, 1, 2};
    rib->bounding_box_ = {{-1, 0, 0}, {1, 2, 3}};
    ComponentState placed = ComponentState::of(part, c3, false);
    EXPECT_EQ(placed.center_of_mass, (ComponentState::Point{{0.5, 1, 2}}));
    // The two corners are flattened into six numbers, minimum corner first.
    EXPECT_EQ(placed.bodies[1].bounds, (ComponentState::Box{{-1, 0, 0, 1, 2, 3}}));
    // Both values are cleared again so that the later comparisons with the first state see the
    // same part.
    part->physical_properties_->center_of_mass_.reset();
    rib->bounding_box_.reset();

    EXPECT_EQ(describe_bodies(ComponentState::of(part, nullptr, true)),
              "Plate: A1 B2 A1\nRib (hidden): - B2\nRib: -\n");

    EXPECT_FALSE(ComponentState::of(part, c3, false).differs_from(state));
    // Passing A1 instead of C3 changes the faces that fall back to the inherited appearance and
    // leaves Plate as it was.
    EXPECT_TRUE(ComponentState::of(part, a1, false).differs_from(state))
        << "the inherited appearance is part of the state";
}

// What the material conversion reads of an appearance is in its digest, and nothing else is.
TEST_F(ComponentStateOf, AnAppearanceEditedUnderTheSameIdChangesTheState) {
    part->add_body("Plate", a1)->add_face();
    const ComponentState before = ComponentState::of(part, nullptr, true);
    auto colour = a1->add_color("opaque_albedo", 200, 10, 10);
    const ComponentState coloured = ComponentState::of(part, nullptr, true);
    EXPECT_TRUE(coloured.differs_from(before));

    colour->value_->rgba[3] = 40; // the conversion does not read the opacity
    EXPECT_FALSE(ComponentState::of(part, nullptr, true).differs_from(coloured));
    colour->connect_image("wood.png");
    EXPECT_TRUE(ComponentState::of(part, nullptr, true).differs_from(coloured));
    // Disconnecting the image brings the appearance back to the coloured one, apart from the
    // opacity already shown not to matter. The rename is then the one thing that can make the
    // states differ.
    colour->texture_ = nullptr;
    a1->name_ = "Crimson";
    EXPECT_TRUE(ComponentState::of(part, nullptr, true).differs_from(coloured));
}

// Tens of thousands of distinct appearances on one body still list in the order first met.
TEST_F(ComponentStateOf, ManyDistinctAppearancesOnOneBody) {
    // At this size, finding an appearance by scanning the list for each new face would take about
    // 800 million comparisons (40,000 squared, halved).
    constexpr int appearance_count = 40'000;
    auto body = part->add_body("Mosaic");
    std::vector<core::Ptr<sim::SimAppearance>> looks;
    // 7919 shares no factor with 40,000, so the remainders are a permutation and no id repeats:
    // L0, L7919, L15838 and so on. The largest product, 39,999 times 7919, is about 317 million
    // and fits in an int.
    for (int k = 0; k < appearance_count; ++k) {
        // Ids in an order no sorting gives back.
        std::string id = std::to_string((k * 7919) % appearance_count);
        id.insert(0, 1, 'L');
        looks.push_back(sim::make<sim::SimAppearance>(id, id));
        body->add_face(looks.back());
    }
    // Puts every second appearance on one more face, 20,000 repeats in all, which have to reuse
    // the existing entries instead of adding new ones.
    for (int k = 0; k < appearance_count; k += 2) {
        body->add_face(looks[k]);
    }
    const ComponentState state = ComponentState::of(part, nullptr, true);
    ASSERT_EQ(state.bodies.size(), 1u);
    const ComponentState::Body& mosaic = state.bodies[0];
    ASSERT_EQ(mosaic.materials.size(), size_t(appearance_count));
    // 40,000 first uses and 20,000 repeats make 60,000 faces.
    ASSERT_EQ(mosaic.face_materials.size(), size_t(appearance_count * 3 / 2));
    for (int k = 0; k < appearance_count; ++k) {
        // The k-th face brings in the k-th new appearance, so its number is k. ASSERT ends the
        // test at the first mismatch, where EXPECT could print thousands.
        ASSERT_EQ(mosaic.face_materials[size_t(k)], k);
        ASSERT_EQ(digest_id(mosaic.materials[size_t(k)]), looks[size_t(k)]->id_);
    }
    for (int k = 0; k < appearance_count; k += 2) {
        // The repeats follow the first 40,000 faces, one for each even k. For k = 6 that is face
        // 40,003, which must point back to entry 6.
        ASSERT_EQ(mosaic.face_materials[size_t(appearance_count + k / 2)], k);
    }
}

TEST_F(ComponentStateOf, MissingHostObjectsRaiseTheEmptyError) {
    EXPECT_THROW(ComponentState::of(nullptr, nullptr, true), std::exception);

    auto body = part->add_body("Plate");
    body->add_face();
    body->faces_->items.push_back(nullptr);
    EXPECT_THROW(ComponentState::of(part, a1, true), std::exception);
    // Removing the null face makes the same call succeed, which shows that the null entry caused
    // the exception.
    body->faces_->items.pop_back();
    EXPECT_NO_THROW(ComponentState::of(part, a1, true));

    part->physical_properties_ = nullptr;
    EXPECT_THROW(ComponentState::of(part, a1, true), std::exception);
}

} // namespace
