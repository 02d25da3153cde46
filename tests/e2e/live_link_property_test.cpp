// The render command's promise as a property: after every click the renderer confirmed, the
// model set it holds is what a fresh full send of the same design gives, whichever way the
// renderer keeps the bodies of the groups sent without them.
#include "DesignText.h"
#include "LiveSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

using livestub::MergeRule;
using nimbrel_test::BodyText;
using nimbrel_test::ComponentText;
using nimbrel_test::DesignText;
using nimbrel_test::FaceText;
using nimbrel_test::LiveSession;
using nimbrel_test::LiveStep;
using nimbrel_test::OccurrenceText;

namespace {

/// A rig in millimetres: a steel base, an arm placed twice, and a hub placed once that places a
/// pin twice.
DesignText rig() {
    DesignText design;
    design.document = "Rig v1";
    design.root = "Rig";
    // The keys are the ids by which bodies, faces and placements refer to an appearance. Only oak
    // has a texture, so it serves the row that edits one.
    design.appearances = {{"steel", {"Steel", {160, 165, 170}, ""}},
                          {"red", {"Red paint", {200, 20, 20}, ""}},
                          {"blue", {"Blue paint", {20, 20, 200}, ""}},
                          {"oak", {"Oak", {180, 140, 90}, "textures/oak.png"}}};
    // The rows below address placements by index: in Rig, 0 and 1 are the arms and 2 is the hub;
    // in Hub, 0 and 1 are the pins. Changing this order changes what those rows test.
    design.components["Rig"] = {40,
                                8,
                                {{"Base", true, "steel", {{}, {}}}},
                                {{"Arm", true, std::nullopt, 0},
                                 {"Arm", true, std::nullopt, 5},
                                 {"Hub", true, std::nullopt, 10}}};
    // The arm body has two faces because RedMovedToAnotherFaceOfTheBody uses faces[0] and
    // faces[1]. Neither the body nor its placements name an appearance, so a row can set one at
    // any level.
    design.components["Arm"] = {12, 3, {{"Arm body", true, std::nullopt, {{}, {}}}}, {}};
    design.components["Hub"] = {6,
                                2,
                                {{"Hub body", true, "oak", {{}}}},
                                {{"Pin", true, std::nullopt, 0}, {"Pin", true, std::nullopt, 1}}};
    design.components["Pin"] = {1.5, 0.1, {{"Pin body", true, std::nullopt, {{}}}}, {}};
    return design;
}

/// One click of a row: the design as it is then, and what happens around the click.
struct Click {
    // With the defaults, a label and an edit make a plain click that has to be confirmed.
    Click(std::string label, std::function<void(DesignText&)> edit, std::string fault = "",
          bool confirms = true, int cancel_at_value_update = 0, bool close_renderers_first = false)
        : label(std::move(label)), edit(std::move(edit)), fault(std::move(fault)),
          confirms(confirms), cancel_at_value_update(cancel_at_value_update),
          close_renderers_first(close_renderers_first) {}

    std::string label;
    /// Applied to the design as the previous click left it.
    std::function<void(DesignText&)> edit;
    /// Played by the renderers from this click on; "none" clears it.
    std::string fault;
    // False marks a click that has to end unconfirmed, by a fault or a cancel.
    bool confirms;
    // Zero means that the click is not cancelled.
    int cancel_at_value_update;
    // Closing them first leaves the click without a running renderer, so another has to be
    // started.
    bool close_renderers_first;
};

// The clicks run in order in one session, so a row's outcome depends on all clicks before the
// current one.
struct Row {
    const char* name;
    std::vector<Click> clicks;
};

// GoogleTest finds this function by its name and parameter types; without it, a failure would
// print the row as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

/// The clicks as steps of a session: the edits accumulate on one design.
std::vector<LiveStep> steps_of(const Row& row) {
    // The steps run after this function has returned, so they share ownership of the design. Their
    // edits are applied at that time, one on top of the other, which is right only if the steps
    // run once each and in order.
    auto design = std::make_shared<DesignText>(rig());
    std::vector<LiveStep> steps;
    for (const Click& click : row.clicks) {
        steps.push_back({click.label,
                         [design, click](LiveSession& session) {
                             // Closing comes before the edit and the load, so the changed design
                             // is first seen when no earlier renderer is left.
                             if (click.close_renderers_first) {
                                 session.close_renderers();
                             }
                             // `first` and `again` carry an empty function, and calling one would
                             // throw.
                             if (click.edit) {
                                 click.edit(*design);
                             }
                             session.load(*design);
                             if (!click.fault.empty()) {
                                 // An empty fault leaves the renderers as they were, "none" clears
                                 // the fault and other text sets it. In RevertAfterAGarbledAnswer,
                                 // the second click sets "answer-garbage" and the third clears it,
                                 // so that the revert can be confirmed.
                                 session.set_fault(click.fault == "none" ? "" : click.fault);
                             }
                         },
                         click.confirms, click.cancel_at_value_update});
    }
    return steps;
}

OccurrenceText& placement(DesignText& design, const std::string& parent, size_t index) {
    // at() throws on a wrong name or index, where operator[] would add an empty component or read
    // past the end. The reference holds only until placements are added or removed.
    return design.components.at(parent).occurrences.at(index);
}

// Defined before `rows`, which copies both: constants in one source file are initialised in the
// order of their definitions.
const Click first{"first click", nullptr};
const Click again{"unchanged", nullptr};

void restore_rig(DesignText& design) {
    // This replaces the whole design, document name and units included, so it also leads back from
    // the row that switches to "Bench v2".
    design = rig();
}

void arms_red_and_blue(DesignText& design) {
    placement(design, "Rig", 0).appearance = "red";
    placement(design, "Rig", 1).appearance = "blue";
}

// A row that starts with `first` goes from the plain rig. The others make an edited rig the first
// full send, so that their second click has to change or undo something the renderer already
// holds.
const std::vector<Row> rows = {
    {"UnchangedRepeats", {first, again, again}},
    {"Moves",
     {first,
      {"an arm moved", [](DesignText& d) { placement(d, "Rig", 1).offset = 7; }},
      {"a pin moved", [](DesignText& d) { placement(d, "Hub", 0).offset = 3; }}}},
    {"HidingBothPlacementsOfAPart",
     {first,
      {"second arm hidden", [](DesignText& d) { placement(d, "Rig", 1).visible = false; }},
      {"first arm hidden too", [](DesignText& d) { placement(d, "Rig", 0).visible = false; }},
      {"both shown", restore_rig}}},
    {"AnOccurrenceAppearanceMadeToMatchTheOther",
     {{"arms red and blue", arms_red_and_blue},
      {"second arm red too", [](DesignText& d) { placement(d, "Rig", 1).appearance = "red"; }}}},
    {"SwappedVisibilities",
     {{"second arm hidden", [](DesignText& d) { placement(d, "Rig", 1).visible = false; }},
      {"swapped",
       [](DesignText& d) {
           // One arm is visible before and after, so only which placement it is tells the two
           // designs apart.
           placement(d, "Rig", 0).visible = false;
           placement(d, "Rig", 1).visible = true;
       }}}},
    {"SwappedOccurrenceAppearances",
     {{"arms red and blue", arms_red_and_blue},
      {"swapped",
       [](DesignText& d) {
           // The same two colours stay in use and only their placements change, so comparing the
           // set of appearances would find no difference.
           placement(d, "Rig", 0).appearance = "blue";
           placement(d, "Rig", 1).appearance = "red";
       }}}},
    {"ReorderedPlacementsWithDifferentAppearances",
     {{"arms red and blue", arms_red_and_blue},
      {"reordered",
       [](DesignText& d) { std::swap(placement(d, "Rig", 0), placement(d, "Rig", 1)); }}}},
    {"ANewPlacementOfAPartAlreadySent",
     {first,
      {"a third arm",
       [](DesignText& d) {
           // Added at the end, the new arm gets index 3 and leaves the other indices alone. The
           // unchanged click after it checks that the result stays stable.
           d.components["Rig"].occurrences.push_back({"Arm", true, {}, 20});
       }},
      again}},
    {"ASubAssemblyPlacedTwiceHiddenOneThenTheOther",
     {{"hub placed twice",
       [](DesignText& d) {
           // This hub gets index 3; the next two clicks hide index 2, then show it and hide index
           // 3.
           d.components["Rig"].occurrences.push_back({"Hub", true, {}, 30});
       }},
      {"first hub hidden", [](DesignText& d) { placement(d, "Rig", 2).visible = false; }},
      {"second hub hidden instead",
       [](DesignText& d) {
           placement(d, "Rig", 2).visible = true;
           placement(d, "Rig", 3).visible = false;
       }}}},
    {"RedMovedToAnotherFaceOfTheBody",
     {{"first face red",
       [](DesignText& d) { d.components["Arm"].bodies[0].faces[0].appearance = "red"; }},
      {"second face red instead",
       [](DesignText& d) {
           // The body has one red face both before and after; only the face differs.
           d.components["Arm"].bodies[0].faces[0].appearance.reset();
           d.components["Arm"].bodies[0].faces[1].appearance = "red";
       }}}},
    {"AnAppearanceEditedUnderItsId",
     {first,
      {"steel's colour",
       [](DesignText& d) {
           // Whatever refers to "steel" keeps the same id, so the change can be noticed only by
           // comparing what stands behind the id.
           d.appearances["steel"].rgb = {90, 90, 95};
       }},
      {"steel renamed", [](DesignText& d) { d.appearances["steel"].name = "Cast iron"; }},
      {"oak's texture", [](DesignText& d) { d.appearances["oak"].texture = "textures/ash.png"; }}}},
    {"RevertAfterAGarbledAnswer",
     {first,
      {"base red, renderer answers garbage",
       [](DesignText& d) { d.components["Rig"].bodies[0].appearance = "red"; }, "answer-garbage",
       false},
      {"reverted", restore_rig, "none"}}},
    {"RevertAfterNoAcknowledgement",
     {first,
      {"base red, renderer never acknowledges",
       [](DesignText& d) { d.components["Rig"].bodies[0].appearance = "red"; }, "never-acknowledge",
       false},
      {"reverted", restore_rig, "none"}}},
    {"RevertAfterAConnectionCutShort",
     {first,
      {"base red, connection dropped",
       [](DesignText& d) { d.components["Rig"].bodies[0].appearance = "red"; },
       "drop-after-bytes 900", false},
      {"reverted", restore_rig, "none"}}},
    {"RevertAfterAGarbledAnswerAndAnotherDocument",
     {first,
      {"base red, renderer answers garbage",
       [](DesignText& d) { d.components["Rig"].bodies[0].appearance = "red"; }, "answer-garbage",
       false},
      {"another document", [](DesignText& d) { d.document = "Bench v2"; }, "none"},
      {"back, reverted", restore_rig}}},
    {"CancelWhileSending",
     {first,
      {"an arm red, cancelled while sending",
       [](DesignText& d) { placement(d, "Rig", 0).appearance = "red"; }, "", false, 8},
      again}},
    {"UnitsAndUpAxis",
     {first,
      {"inches", [](DesignText& d) { d.units = "in"; }},
      {"Z up", [](DesignText& d) { d.up_axis = 1; }}}},
    {"HidesAtSeveralLevels",
     {first,
      {"a pin hidden", [](DesignText& d) { placement(d, "Hub", 1).visible = false; }},
      {"the hub hidden", [](DesignText& d) { placement(d, "Rig", 2).visible = false; }},
      {"the hub shown", [](DesignText& d) { placement(d, "Rig", 2).visible = true; }},
      {"the arm body hidden", [](DesignText& d) { d.components["Arm"].bodies[0].visible = false; }},
      {"all shown", restore_rig}}},
    {"TwoDocumentsSharingComponentNames",
     {first,
      {"a spare rig, its arm blue",
       [](DesignText& d) {
           // Component names stay the same while the document and the arm's colour change, so an
           // arm kept from one document must not pass for the other's.
           d.document = "Spare rig";
           d.components["Arm"].bodies[0].appearance = "blue";
       }},
      {"back to the rig, its arm red",
       [](DesignText& d) {
           d.document = "Rig v2";
           d.components["Arm"].bodies[0].appearance = "red";
       }}}},
    {"RenameAndBack",
     {first,
      {"renamed", [](DesignText& d) { d.document = "Rig copy v1"; }},
      {"named back, an arm moved",
       [](DesignText& d) {
           // The name returns with another version number, and the first arm moves from 0 to 2 in
           // the same click, so both changes have to arrive together.
           d.document = "Rig v3";
           placement(d, "Rig", 0).offset = 2;
       }}}},
    {"RendererClosedAndAnotherStarted",
     {first,
      {"renderer closed, base red",
       [](DesignText& d) { d.components["Rig"].bodies[0].appearance = "red"; }, "", true, 0, true},
      again}},
    {"BodyLevelAppearanceAndDeletions",
     {first,
      {"arm body oak", [](DesignText& d) { d.components["Arm"].bodies[0].appearance = "oak"; }},
      {"a placement deleted",
       [](DesignText& d) {
           auto& occurrences = d.components["Rig"].occurrences;
           // The remaining placements move up: the second arm goes from index 1 to 0 and the hub
           // from 2 to 1. What is found at an old index is now something else.
           occurrences.erase(occurrences.begin());
       }},
      {"a body deleted, measures kept",
       [](DesignText& d) { d.components["Rig"].bodies.clear(); }}}},
};

class LiveLinkProperty : public ::testing::TestWithParam<std::tuple<Row, MergeRule>> {};

TEST_P(LiveLinkProperty, TheRendererHoldsWhatAFullSendGives) {
    const auto& [row, rule] = GetParam();
    nimbrel_test::check_live_steps(rule, steps_of(row), row.name);
}

// Combine runs each row under both merge rules, because the renderer may keep bodies by place or
// by name.
INSTANTIATE_TEST_SUITE_P(
    Rows, LiveLinkProperty,
    ::testing::Combine(::testing::ValuesIn(rows),
                       ::testing::Values(MergeRule::same_place, MergeRule::same_name)),
    [](const auto& info) {
        // Gives names such as "Moves_SamePlace", so row names must be unique and free of spaces
        // and punctuation.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == MergeRule::same_place ? "_SamePlace" : "_SameName");
    });

/// Random edits of the rig, with random faults and cancels between them unless told otherwise.
class RandomEdits {
public:
    // The seed fixes all the draws, so the same seed and flag give the same steps again.
    explicit RandomEdits(uint32_t seed, bool faults_and_cancels = true)
        : random_(seed), faults_and_cancels_(faults_and_cancels) {}

    std::vector<LiveStep> steps(int count) {
        auto design = std::make_shared<DesignText>(rig());
        std::vector<LiveStep> steps;
        for (int k = 0; k < count; ++k) {
            std::string label;
            // Zero to two edits; with none, the click sends an unchanged design.
            const int edits = pick(3);
            for (int e = 0; e < edits; ++e) {
                // edit() changes the design and returns what it did, so a failing step can be read
                // from its label, such as "Arm hidden, steel's colour".
                label += (label.empty() ? "" : ", ") + edit(*design);
            }
            std::string fault;
            // About one click in six gets a fault. With faults off, && skips the draw, so a seed
            // gives different edits in the two modes and has to be repeated in the test that
            // reported it.
            if (faults_and_cancels_ && pick(6) == 0) {
                fault =
                    pick_of<std::string>({"answer-garbage", "close-at-once",
                                          "drop-after-bytes " + std::to_string(200 + pick(4000)),
                                          pick(4) == 0 ? "never-acknowledge" : "answer-garbage"});
            }
            // About one click in eight is cancelled, at update 1 to 12; zero means no cancel.
            const int cancel_at = faults_and_cancels_ && pick(8) == 0 ? 1 + pick(12) : 0;
            if (!fault.empty()) {
                label += "; renderer fault " + fault;
            }
            if (cancel_at) {
                label += "; cancel at update " + std::to_string(cancel_at);
            }
            std::optional<bool> confirms = true;
            if (!fault.empty() || cancel_at) {
                // Left open, because either outcome is possible: a transfer may be complete before
                // the connection would be cut, or may end before the chosen update is reached.
                confirms.reset();
            }
            // The step keeps its own copy of the design. All edits are made here, before any step
            // runs, so a shared design as in steps_of() would show each click the final state.
            steps.push_back({label.empty() ? "unchanged" : label,
                             [snapshot = *design, fault](LiveSession& session) {
                                 // Set even when empty, which clears the fault of the step before.
                                 session.set_fault(fault);
                                 session.load(snapshot);
                             },
                             confirms, cancel_at});
        }
        return steps;
    }

private:
    // `below` must be at least 1, so callers rule out empty lists first. The standard fixes the
    // numbers of mt19937 but not those of the distribution, so a seed may give other edits with
    // another standard library.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    template <class T> T pick_of(std::vector<T> choices) {
        return choices[size_t(pick(int(choices.size())))];
    }
    std::optional<std::string> look() {
        // One time in five the appearance is removed. The ids are those of rig(), and no edit adds
        // or deletes an id, so they stay valid.
        return pick_of<std::optional<std::string>>({std::nullopt, "steel", "red", "blue", "oak"});
    }

    /// One edit; what it did.
    std::string edit(DesignText& design) {
        auto& rig_placements = design.components["Rig"].occurrences;
        auto& hub_placements = design.components["Hub"].occurrences;
        // Hub's placements are taken one time in three while it has any. Rig's may be empty, so
        // the cases that use `placements` check for that.
        auto& placements =
            pick(3) == 0 && !hub_placements.empty() ? hub_placements : rig_placements;
        // The rig has four bodies and no edit removes one, so picking from this list needs no
        // check. The pointers last for this call, as no case adds or removes a body.
        std::vector<BodyText*> bodies;
        for (auto& [name, component] : design.components) {
            for (BodyText& body : component.bodies) {
                bodies.push_back(&body);
            }
        }
        // The draw is 0 to 8, and 8 falls to the default case.
        switch (pick(9)) {
        case 0:
            if (placements.empty()) {
                // An edit that cannot be made leaves the design alone and still returns a text for
                // the label.
                return "nothing to hide";
            }
            {
                OccurrenceText& placed = placements[size_t(pick(int(placements.size())))];
                placed.visible = !placed.visible;
                // The text is built after the flip, so it names the new state.
                return placed.component + (placed.visible ? " shown" : " hidden");
            }
        case 1:
            if (placements.empty()) {
                return "no placement to colour";
            }
            placements[size_t(pick(int(placements.size())))].appearance = look();
            return "an occurrence's appearance";
        case 2: {
            BodyText& body = *bodies[size_t(pick(int(bodies.size())))];
            body.appearance = look();
            return body.name + "'s appearance";
        }
        case 3: {
            BodyText& body = *bodies[size_t(pick(int(bodies.size())))];
            if (body.faces.empty()) {
                return "no face";
            }
            body.faces[size_t(pick(int(body.faces.size())))].appearance = look();
            return "a face of " + body.name;
        }
        case 4: {
            // Bound by reference, so that the new colour reaches the design and not a copy.
            auto& [id, colour] =
                *std::next(design.appearances.begin(), pick(int(design.appearances.size())));
            colour.rgb[size_t(pick(3))] = pick(256);
            return id + "'s colour";
        }
        case 5:
            // At most six placements in Rig keep the design small. None of the parts that can be
            // added places Rig or itself, so the tree cannot become endless.
            if (rig_placements.size() >= 6) {
                return "no room for a placement";
            }
            rig_placements.push_back({pick_of<std::string>({"Arm", "Hub", "Pin"}), true,
                                      std::nullopt, double(pick(30))});
            return "a new " + rig_placements.back().component;
        case 6:
            if (placements.empty()) {
                return "nothing to delete";
            }
            // The component stays in the design even when its last placement goes, so later edits
            // may touch a body that is placed nowhere.
            placements.erase(placements.begin() + pick(int(placements.size())));
            return "a placement deleted";
        case 7:
            design.units = design.units == "mm" ? "in" : "mm";
            return "units " + design.units;
        default: {
            BodyText& body = *bodies[size_t(pick(int(bodies.size())))];
            body.visible = !body.visible;
            return body.name + (body.visible ? " shown" : " hidden");
        }
        }
    }

    std::mt19937 random_;
    bool faults_and_cancels_;
};

// Both merge rules run the same default seeds, so a failure under just one of them points to that
// rule.
class LiveLinkRandomEdits : public ::testing::TestWithParam<MergeRule> {};

TEST_P(LiveLinkRandomEdits, TheRendererHoldsWhatAFullSendGivesAfterEveryConfirmedClick) {
    // A failure names its seed; NIMBREL_LIVE_SEED runs that sequence again.
    const char* chosen = std::getenv("NIMBREL_LIVE_SEED");
    // Without the variable the seeds are 2027, 2028 and 2029; with it, only the given one runs.
    const uint32_t first_seed = chosen ? uint32_t(std::strtoul(chosen, nullptr, 10)) : 2027;
    const int sequences = chosen ? 1 : 3;
    // The limit is checked between sequences, so one that has started still runs to its end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int k = 0; k < sequences && std::chrono::steady_clock::now() < deadline; ++k) {
        const uint32_t seed = first_seed + uint32_t(k);
        nimbrel_test::check_live_steps(GetParam(), RandomEdits(seed).steps(10),
                                       "random edits of seed " + std::to_string(seed) +
                                           " (NIMBREL_LIVE_SEED=" + std::to_string(seed) + ")");
        // Stops at the first failing seed, so that later sequences do not bury its report.
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, LiveLinkRandomEdits,
                         ::testing::Values(MergeRule::same_place, MergeRule::same_name),
                         [](const auto& info) {
                             return std::string(info.param == MergeRule::same_place ? "SamePlace"
                                                                                    : "SameName");
                         });

class LiveUpdateRandomEdits : public ::testing::TestWithParam<MergeRule> {};

// Live update sends by itself a quiet interval after the last of a burst of edits; after that
// automatic transfer the renderer holds what a fresh full send gives, as after a click.
TEST_P(LiveUpdateRandomEdits, TheRendererHoldsWhatAFullSendGivesAfterTheLastAutomaticTransfer) {
    // Longer than the quiet interval of 0.5 s: a second transfer of the burst would come by then.
    constexpr std::chrono::milliseconds settle{800};
    const char* chosen = std::getenv("NIMBREL_LIVE_SEED");
    const uint32_t seed = chosen ? uint32_t(std::strtoul(chosen, nullptr, 10)) : 2029;
    SCOPED_TRACE("live update, random edits of seed " + std::to_string(seed) +
                 " (NIMBREL_LIVE_SEED=" + std::to_string(seed) + ")");
    LiveSession session(GetParam());
    // The design is loaded before live update is switched on, so the first automatic transfer
    // sends the plain rig. That state has to be right before edits on top of it can be judged.
    session.load(rig());
    session.switch_live_update_on();
    const LiveSession::Click first = session.idle_until_updated(settle);
    ASSERT_TRUE(first.confirmed) << first.message;
    ASSERT_TRUE(session.holds_what_a_full_send_gives());

    // Without faults and cancels each update has to be confirmed. Only the label and before_click
    // of these steps are used here.
    const std::vector<LiveStep> steps = RandomEdits(seed, false).steps(12);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The inner loop advances k, so this header has no increment.
    for (size_t k = 0; k < steps.size() && std::chrono::steady_clock::now() < deadline;) {
        // One to three edits 50 ms apart, far closer than the quiet interval.
        std::string burst;
        // `end` is computed once, when the burst starts, and cannot pass the last step: from k =
        // 10 the burst takes steps 10 and 11 and stops at 12.
        for (const size_t end = std::min(steps.size(), k + 1 + k % 3); k < end; ++k) {
            steps[k].before_click(session);
            session.edit(std::chrono::milliseconds(50));
            burst += (burst.empty() ? "" : " / ") + steps[k].label;
        }
        SCOPED_TRACE("after the edits " + burst);
        // One transfer has to cover the whole burst, so the comparison is with the design after
        // its last edit.
        const LiveSession::Click update = session.idle_until_updated(settle);
        // Later bursts build on what the renderer holds now, so the test stops at the first one
        // that goes wrong.
        ASSERT_TRUE(update.confirmed) << update.message;
        ASSERT_TRUE(session.holds_what_a_full_send_gives());
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, LiveUpdateRandomEdits,
                         ::testing::Values(MergeRule::same_place, MergeRule::same_name),
                         [](const auto& info) {
                             return std::string(info.param == MergeRule::same_place ? "SamePlace"
                                                                                    : "SameName");
                         });

} // namespace
