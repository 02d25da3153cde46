// Change detection: what a component's state records and when two states differ.
#include "convert/ComponentState.h"
#include "convert/FusionExporter.h"
#include "scene/QorGroup.h"
#include "sim/SimDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace adsk;

namespace {

// The baseline that the cases change one field at a time. It holds a visible and a hidden body,
// and a known and an unknown box, so that cases can go from one to the other. It returns a new
// state per call, so an edit cannot leak into the next comparison.
ComponentState sample() {
    ComponentState state;
    state.visible = true;
    state.measure1 = 12.5;
    state.measure2 = 3.25;
    state.appearance_summary = "2xA1 1xB2 ";
    state.body_visibility = {{"Plate", true}, {"Rib", false}};
    state.child_components = {"Bolt", "Nut"};
    state.center_of_mass = {{1, 2, 3}};
    state.body_bounds = {{{0, 0, 0, 4, 4, 1}}, std::nullopt};
    return state;
}

// One edit of the sample and whether it must count as a difference. The name also becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct Change {
    const char* name;
    std::function<void(ComponentState&)> apply;
    bool differs;
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class ComponentStateChange : public ::testing::TestWithParam<Change> {};

// Compares in both directions, so a check that looks at just one side's entries, and misses what
// the other has extra, fails here.
TEST_P(ComponentStateChange, DiffersExactlyWhenAFieldDoes) {
    ComponentState changed = sample();
    GetParam().apply(changed);
    EXPECT_EQ(changed.differs_from(sample()), GetParam().differs);
    EXPECT_EQ(sample().differs_from(changed), GetParam().differs);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Nothing is the control case that must not differ. The step from 12.5 to 12.5000001 shows that
// measures are compared without a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentStateChange,
    ::testing::Values(
        Change{"Nothing", [](ComponentState&) {}, false},
        Change{"Visible", [](ComponentState& s) { s.visible = false; }, true},
        Change{"Measure1", [](ComponentState& s) { s.measure1 = 12.5000001; }, true},
        Change{"Measure2", [](ComponentState& s) { s.measure2 = 0; }, true},
        Change{"Summary", [](ComponentState& s) { s.appearance_summary = "3xA1 "; }, true},
        Change{"OneBodyHidden", [](ComponentState& s) { s.body_visibility["Plate"] = false; },
               true},
        Change{"BodyRenamed",
               [](ComponentState& s) {
                   // Removes one body and adds another, so the number of entries and the flags
                   // stay as they were. Comparing sizes or values without the names would miss it.
                   s.body_visibility.erase("Rib");
                   s.body_visibility["Rim"] = false;
               },
               true},
        Change{"BodyAdded", [](ComponentState& s) { s.body_visibility["Lid"] = true; }, true},
        Change{"ChildRemoved", [](ComponentState& s) { s.child_components.erase("Nut"); }, true},
        Change{"ChildReplaced",
               [](ComponentState& s) {
                   // Again the set keeps its size of two and only a name changes.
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
                   // The box shifts by 1 along x and keeps its size of 4 by 4 by 1, so position
                   // has to count and not just extent.
                   s.body_bounds[0] = {{1, 0, 0, 5, 4, 1}};
               },
               true},
        Change{"BodyBoxBecomesKnown",
               [](ComponentState& s) {
                   // Going from unknown to known is a change even though no earlier box exists to
                   // compare with.
                   s.body_bounds[1] = {{0, 0, 0, 1, 1, 1}};
               },
               true},
        Change{"BodyBoxesOfAnotherBodyCount",
               [](ComponentState& s) { s.body_bounds.push_back(std::nullopt); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// NaN is unequal to itself, so a state that holds one counts as changed even against itself. A
// shortcut that calls an object equal to itself, or a comparison by bytes, would break this.
TEST(ComponentState, ANanMeasureDiffersFromEveryStateItselfIncluded) {
    // Walks over pointers to the two members, so both measures go through the same three checks.
    for (double ComponentState::*measure : {&ComponentState::measure1, &ComponentState::measure2}) {
        ComponentState state = sample();
        state.*measure = nan;
        EXPECT_TRUE(state.differs_from(state));
        EXPECT_TRUE(state.differs_from(sample()));
        EXPECT_TRUE(sample().differs_from(state));
    }
    ComponentState nan_center = sample();
    nan_center.center_of_mass = {{1, nan, 3}};
    EXPECT_TRUE(nan_center.differs_from(nan_center));

    // The two zeros have different bits but compare equal as numbers, so a flipped sign of zero
    // must not resend a component.
    ComponentState zero = sample(), negative_zero = sample();
    zero.measure1 = 0.0;
    negative_zero.measure1 = -0.0;
    EXPECT_FALSE(zero.differs_from(negative_zero));
}

// States are kept per exact name: components whose names differ only in case or accents are
// tracked apart, so an edit of one never shows as an edit of the other.
TEST(ComponentState, NamesThatDifferInCaseOrAccentsAreTrackedApart) {
    auto document = sim::make<sim::SimDocument>("Kit");
    auto design = document->add_design(fusion::CentimeterDistanceUnits, "Kit");
    std::vector<core::Ptr<sim::SimComponent>> parts;
    // The three names would fall together under case folding or accent stripping, but are three
    // different byte strings.
    for (const char* name : {"Bolt", "bolt", "B\xC3\xB6lt"}) {
        parts.push_back(design->add_component(name, 1, 1));
        parts.back()->add_body(std::string(name) + " body");
        design->root_->add_occurrence(parts.back());
    }
    FusionExporter context(nullptr, nullptr);
    context.build_scene(document);
    context.confirm_transfer({});
    // Three parts and the design's root component.
    EXPECT_EQ(context.sent_states.size(), 4u);

    // Edits the middle part alone. Were the states of the three names mixed up, one of the others
    // would show up as changed too, or this one would not.
    parts[1]->physical_properties_->area_ = 2;
    std::vector<std::string> changed;
    const std::shared_ptr<qor::QorGroup> tree = context.build_scene(document);
    // The tree's groups are the designs' root components, and the groups one level further down
    // are the placed parts.
    for (const auto& group : tree->groups())
        for (const auto& child : dynamic_cast<const qor::QorGroup&>(*group).groups()) {
            const auto& placed = dynamic_cast<const qor::QorGroup&>(*child);
            // 32769 is the flag value of a component group that is new or changed; an unchanged
            // one has 1.
            if (placed.flags() == 32769)
                changed.push_back(placed.name());
        }
    EXPECT_EQ(changed, std::vector<std::string>{"bolt"});
}

// A part with two unequal measures, so that swapping them would show, and three appearances to
// spread over faces, bodies and the occurrence.
class ComponentStateOf : public ::testing::Test {
protected:
    core::Ptr<sim::SimAppearance> a1 = sim::make<sim::SimAppearance>("A1", "Red");
    core::Ptr<sim::SimAppearance> b2 = sim::make<sim::SimAppearance>("B2", "Blue");
    core::Ptr<sim::SimAppearance> c3 = sim::make<sim::SimAppearance>("C3", "Green");
    core::Ptr<sim::SimComponent> part = sim::make<sim::SimComponent>("Part", 12.5, 3.25);
};

TEST_F(ComponentStateOf, RecordsMeasuresAppearancesBodiesAndChildren) {
    // The first and third faces fall back to the body's A1 and the second has B2, which gives 2xA1
    // 1xB2 in the summary.
    auto plate = part->add_body("Plate", a1);
    plate->add_face();
    plate->add_face(b2);
    plate->add_face();
    auto rib = part->add_body("Rib");
    rib->visible_ = false;
    rib->add_face(); // inherits c3
    rib->add_face(b2);
    // Visibility is kept by name, so this visible body overwrites the hidden one before it and Rib
    // ends up true.
    part->add_body("Rib")->add_face(); // same name: its flag wins
    auto bolt = sim::make<sim::SimComponent>("Bolt");
    part->add_occurrence(bolt);
    // Placing the bolt twice still yields one entry, because children are a set of names. The
    // hidden nut is listed as well: an occurrence's visibility does not affect this set.
    part->add_occurrence(bolt);
    part->add_occurrence(sim::make<sim::SimComponent>("Nut"))->visible_ = false;

    ComponentState state = ComponentState::of(part, c3, false);
    EXPECT_FALSE(state.visible);
    EXPECT_EQ(state.measure1, 12.5);
    EXPECT_EQ(state.measure2, 3.25);
    // Counting starts afresh for each body, in body order: Plate gives 2xA1 1xB2, the first Rib
    // 1xC3 1xB2 and the second Rib 1xC3. That is why C3 appears twice instead of being summed.
    EXPECT_EQ(state.appearance_summary, "2xA1 1xB2 1xC3 1xB2 1xC3 ");
    EXPECT_EQ(state.body_visibility, (std::map<std::string, bool>{{"Plate", true}, {"Rib", true}}));
    EXPECT_EQ(state.child_components, (std::set<std::string>{"Bolt", "Nut"}));
    // A host that gives neither leaves both unknown, which compares equal to itself.
    EXPECT_EQ(state.center_of_mass, std::nullopt);
    // One entry per body, by position rather than by name, so the two bodies called Rib keep
    // separate boxes.
    EXPECT_EQ(state.body_bounds, std::vector<ComponentState::Box>(3, std::nullopt));

    part->physical_properties_->center_of_mass_ = sim::Triple{0.5, 1, 2};
    // The two corners end up as six numbers in a row, the lower corner first.
    rib->bounding_box_ = {{-1, 0, 0}, {1, 2, 3}};
    ComponentState placed = ComponentState::of(part, c3, false);
    EXPECT_EQ(placed.center_of_mass, (ComponentState::Point{{0.5, 1, 2}}));
    EXPECT_EQ(placed.body_bounds, (std::vector<ComponentState::Box>{
                                      std::nullopt, {{-1, 0, 0, 1, 2, 3}}, std::nullopt}));
    // Takes both values back out, since the comparison with the first state further down expects
    // the part as it was then.
    part->physical_properties_->center_of_mass_.reset();
    rib->bounding_box_.reset();

    EXPECT_EQ(ComponentState::of(part, nullptr, true).appearance_summary, "2xA1 1xB2 1xB2 ")
        << "faces that end with no appearance are not counted";

    EXPECT_FALSE(ComponentState::of(part, c3, false).differs_from(state));
    // With A1 inherited instead of C3, the Rib faces without their own appearance are counted
    // under A1, so the summary changes although the part itself did not.
    EXPECT_TRUE(ComponentState::of(part, a1, false).differs_from(state))
        << "the inherited appearance is part of the state";
}

// Tens of thousands of distinct appearances on one body still list in the order first met, each
// with its count.
TEST_F(ComponentStateOf, ManyDistinctAppearancesOnOneBody) {
    constexpr int appearance_count = 40'000;
    auto body = part->add_body("Mosaic");
    std::vector<core::Ptr<sim::SimAppearance>> looks;
    std::string expected;
    for (int k = 0; k < appearance_count; ++k) {
        // Ids in an order no sorting gives back.
        std::string id = std::to_string((k * 7919) % appearance_count);
        id.insert(0, 1, 'L');
        looks.push_back(sim::make<sim::SimAppearance>(id, id));
        body->add_face(looks.back());
        // Appearances with an even k get a second face in the loop below, hence 2x. Those faces
        // come after all first ones, so a repeat must raise the earlier count and not add an entry
        // at the end.
        expected += k % 2 ? "1x" : "2x";
        expected += id;
        expected += ' ';
    }
    for (int k = 0; k < appearance_count; k += 2)
        body->add_face(looks[k]);
    EXPECT_EQ(ComponentState::of(part, nullptr, true).appearance_summary, expected);
}

TEST_F(ComponentStateOf, MissingHostObjectsRaiseTheEmptyError) {
    EXPECT_THROW(ComponentState::of(nullptr, nullptr, true), std::exception);

    auto body = part->add_body("Plate");
    body->add_face();
    body->faces_->items.push_back(nullptr);
    EXPECT_THROW(ComponentState::of(part, a1, true), std::exception);
    body->faces_->items.pop_back();
    // The same part works again once the null face is gone, which shows that the null entry caused
    // the error above.
    EXPECT_NO_THROW(ComponentState::of(part, a1, true));

    // Measures cannot be read without this object, and the error must surface rather than leave
    // zeros in the state.
    part->physical_properties_ = nullptr;
    EXPECT_THROW(ComponentState::of(part, a1, true), std::exception);
}

} // namespace
