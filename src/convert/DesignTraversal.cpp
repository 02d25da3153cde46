// The document's designs as a tree of groups, carrying bodies only for new or changed components.

#include "convert/BodyConversion.h"
#include "convert/DocumentDesigns.h"
#include "convert/DocumentName.h"
#include "convert/FusionExporter.h"
#include "convert/GroupFlags.h"
#include "convert/SceneDefinitions.h"
#include "log/Log.h"
#include "scene/QorGroup.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

using adsk::core::Ptr;

namespace {

// Column by column, as the scene stores transforms; the translation scaled into design units.
std::array<double, 16> scene_transform(const Ptr<adsk::core::Matrix3D>& matrix,
                                       float length_scale) {
    std::array<double, 16> values;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            values[column * 4 + row] = matrix->getCell(row, column);
    for (int k = 12; k < 15; ++k)
        values[k] *= static_cast<double>(length_scale);
    return values;
}

} // namespace

std::shared_ptr<qor::QorGroup> FusionExporter::build_scene(Ptr<adsk::core::Document> document) {
    auto group = std::make_shared<qor::QorGroup>(clean_document_name(document->name()));
    // A component left unvisited (below a hidden occurrence) must not keep a state from an
    // earlier build: that state would count as sent once the build is confirmed. What the target
    // keeps under each name stays, unless this build sends that name's bodies again.
    current_states.clear();
    current_states.bodies_by_name = sent_states.bodies_by_name;
    faces_without_mesh.clear();
    std::map<std::string, uint32_t> root_ordinals;
    const std::vector<Ptr<adsk::fusion::Design>> designs = designs_of(document);
    for (size_t i = 0; i < designs.size(); ++i) {
        if (scene_definitions)
            scene_definitions->enter_design(i);
        Ptr<adsk::fusion::Component> root = designs[i]->rootComponent();
        const uint32_t ordinal = root ? root_ordinals[root->name()]++ : 0;
        group->add_group(convert_component(std::move(root), nullptr, true, ordinal));
    }
    // Once per build, not per face: a body the host could not mesh has many faces.
    for (const auto& [body, faces] : faces_without_mesh)
        SCENEAPI_LOG(logging::LogLevel::Warning)
            << "body \"" << body
            << "\": faces left out without a mesh (none drawn by the host, none calculated): "
            << faces;
    return group;
}

namespace {

/// A component being converted: its group, and how far its child occurrences have come.
struct ComponentVisit {
    Ptr<adsk::fusion::Component> component;
    Ptr<adsk::core::Appearance> inherited_appearance;
    std::shared_ptr<qor::QorGroup> group;
    PlacementStates::StatePtr state;
    /// Its place recorded with an equal state when last sent.
    bool same_at_place;
    /// Where it lay when last sent, if it did; where it lies in this build.
    std::optional<PlacementStates::Place> sent_place;
    PlacementStates::Place current_place;
    Ptr<adsk::fusion::Occurrences> occurrences;
    size_t next_occurrence = 0;
    /// Per name, the child groups of that name so far: the next child's ordinal.
    std::map<std::string, uint32_t> child_ordinals;
    /// The child whose subtree is being converted; its placement is read once that is done.
    Ptr<adsk::fusion::Occurrence> occurrence;
};

} // namespace

std::shared_ptr<qor::QorGroup>
FusionExporter::convert_component(Ptr<adsk::fusion::Component> component,
                                  Ptr<adsk::core::Appearance> inherited_appearance, bool visible,
                                  uint32_t ordinal) {
    // One level of an assembly is one entry here, not one call on the machine stack: assemblies
    // can nest deeper than the host's main thread has stack for. The host is asked in the same
    // order as a walk that calls itself per child would ask it.
    std::vector<ComponentVisit> path;
    std::shared_ptr<qor::QorGroup> finished;
    // A part placed many times has one state per appearance it inherits and visibility: its
    // faces take nothing else from the placement.
    std::map<std::tuple<std::string, std::string, bool>, PlacementStates::StatePtr> states;
    // Placements of one part compare the same pair of states.
    std::map<std::pair<const ComponentState*, const ComponentState*>, bool> differences;
    auto differ = [&](const PlacementStates::StatePtr& a, const PlacementStates::StatePtr& b) {
        auto [known, first] = differences.try_emplace({a.get(), b.get()}, false);
        if (first)
            known->second = a->differs_from(*b);
        return known->second;
    };

    // Decided once the group's subtree is done, in the order the renderer meets the groups: a
    // renderer that keeps a name's bodies gives an unchanged group the bodies last sent before it.
    auto finish = [&](ComponentVisit& visit) {
        const std::string& name = visit.group->name();
        auto by_name = current_states.bodies_by_name.find(name);
        const bool unchanged = visit.same_at_place &&
                               by_name != current_states.bodies_by_name.end() &&
                               !differ(by_name->second, visit.state);
        visit.group->set_flags(unchanged ? group_flags::unchanged_component
                                         : group_flags::changed_component);
        if (unchanged)
            return;
        current_states.bodies_by_name.insert_or_assign(name, visit.state);
        if (!visit.state->visible)
            return;
        if (scene_definitions) {
            for (auto& body_group :
                 scene_definitions->body_groups(*this, visit.component, visit.inherited_appearance))
                visit.group->add_group(std::move(body_group));
            return;
        }
        Ptr<adsk::fusion::BRepBodies> bodies = visit.component->bRepBodies();
        for (size_t i = 0; i < bodies->count(); ++i) {
            Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
            const bool body_visible = body->isVisible();
            visit.group->add_group(
                convert_body(*this, std::move(body), visit.inherited_appearance, body_visible));
        }
    };

    auto enter = [&](Ptr<adsk::fusion::Component> entered, Ptr<adsk::core::Appearance> appearance,
                     bool entered_visible, ComponentVisit* parent, uint32_t entered_ordinal) {
        if (build_progress)
            build_progress->component_visit();
        std::string name = entered->name();
        // The parent is read before the path grows, which may move it.
        if (parent)
            entered_ordinal = parent->child_ordinals[name]++;
        auto group = std::make_shared<qor::QorGroup>(name);
        group->set_flags(group_flags::unchanged_component);

        auto [known, first_visit] =
            states.try_emplace({name, material_digest(appearance), entered_visible});
        if (first_visit)
            known->second = std::make_shared<const ComponentState>(
                ComponentState::of(entered, appearance, entered_visible));
        PlacementStates::StatePtr state = known->second;

        std::optional<PlacementStates::Place> sent_place;
        if (!parent || parent->sent_place)
            sent_place = sent_states.find(parent ? *parent->sent_place : PlacementStates::top, name,
                                          entered_ordinal);
        const bool same_at_place =
            sent_place && !differ(sent_states.state_pointer(*sent_place), state);
        const PlacementStates::Place current_place =
            current_states.add(parent ? parent->current_place : PlacementStates::top,
                               std::move(name), entered_ordinal, state);

        ComponentVisit visit{std::move(entered),
                             std::move(appearance),
                             std::move(group),
                             std::move(state),
                             same_at_place,
                             sent_place,
                             current_place,
                             nullptr,
                             0,
                             {},
                             nullptr};
        if (!entered_visible) {
            finish(visit);
            finished = std::move(visit.group);
            return;
        }
        visit.occurrences = visit.component->occurrences();
        path.push_back(std::move(visit));
    };

    enter(std::move(component), std::move(inherited_appearance), visible, nullptr, ordinal);
    while (!path.empty()) {
        ComponentVisit& visit = path.back();
        if (finished) {
            finished->set_matrix(
                scene_transform(visit.occurrence->transform2(), length_scale).data());
            visit.group->add_group(std::move(finished));
            finished = nullptr;
            visit.occurrence = nullptr;
        }
        if (visit.next_occurrence < visit.occurrences->count()) {
            visit.occurrence = visit.occurrences->item(visit.next_occurrence++);
            Ptr<adsk::fusion::Component> child_component = visit.occurrence->component();
            const bool child_visible = visit.occurrence->isVisible();
            enter(std::move(child_component), visit.occurrence->appearance(), child_visible, &visit,
                  0);
            continue;
        }
        finish(visit);
        finished = std::move(visit.group);
        path.pop_back();
    }
    return finished;
}
