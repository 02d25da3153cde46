// The document's designs as a tree of groups, carrying bodies only for new or changed components.

#include "convert/BodyConversion.h"
#include "convert/ComponentWalk.h"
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
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            values[column * 4 + row] = matrix->getCell(row, column);
        }
    }
    for (int k = 12; k < 15; ++k) {
        values[k] *= static_cast<double>(length_scale);
    }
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
        if (scene_definitions) {
            scene_definitions->enter_design(i);
        }
        Ptr<adsk::fusion::Component> root = designs[i]->rootComponent();
        const uint32_t ordinal = root ? root_ordinals[root->name()]++ : 0;
        group->add_group(convert_component(std::move(root), nullptr, true, ordinal));
    }
    // Once per build, not per face: a body the host could not mesh has many faces.
    for (const auto& [body, faces] : faces_without_mesh) {
        SCENEAPI_LOG(logging::LogLevel::Warning)
            << "body \"" << body
            << "\": faces left out without a mesh (none drawn by the host, none calculated): "
            << faces;
    }
    return group;
}

namespace {

/// The scene build's walk of one root component: a group per component, decided once its
/// subtree is done.
class SceneBuild final : public ComponentWalker {
public:
    SceneBuild(FusionExporter& context, Ptr<adsk::core::Appearance> root_appearance,
               uint32_t root_ordinal)
        : context_(context), root_appearance_(std::move(root_appearance)),
          root_ordinal_(root_ordinal) {}

    void enter(const Ptr<adsk::fusion::Component>& component,
               const Ptr<adsk::fusion::Occurrence>& occurrence, bool visible) override;
    void leave(const Ptr<adsk::fusion::Occurrence>& occurrence) override;

    std::shared_ptr<qor::QorGroup> root_group() { return std::move(root_group_); }

private:
    /// A component entered and not yet left.
    struct Visit {
        Ptr<adsk::fusion::Component> component;
        Ptr<adsk::core::Appearance> inherited_appearance;
        std::shared_ptr<qor::QorGroup> group;
        PlacementStates::StatePtr state;
        /// Its place recorded with an equal state when last sent.
        bool same_at_place;
        /// Where it lay when last sent, if it did; where it lies in this build.
        std::optional<PlacementStates::Place> sent_place;
        PlacementStates::Place current_place;
        /// Per name, the child groups of that name so far: the next child's ordinal.
        std::map<std::string, uint32_t> child_ordinals;
    };

    PlacementStates::StatePtr state_of(const Ptr<adsk::fusion::Component>& component,
                                       const std::string& name,
                                       const Ptr<adsk::core::Appearance>& appearance, bool visible);
    bool differ(const PlacementStates::StatePtr& a, const PlacementStates::StatePtr& b);
    void finish(Visit& visit);

    FusionExporter& context_;
    const Ptr<adsk::core::Appearance> root_appearance_;
    const uint32_t root_ordinal_;
    std::vector<Visit> path_;
    std::shared_ptr<qor::QorGroup> root_group_;
    // A part placed many times has one state per appearance it inherits and visibility: its
    // faces take nothing else from the placement.
    std::map<std::tuple<std::string, std::string, bool>, PlacementStates::StatePtr> states_;
    // Placements of one part compare the same pair of states.
    std::map<std::pair<const ComponentState*, const ComponentState*>, bool> differences_;
};

PlacementStates::StatePtr SceneBuild::state_of(const Ptr<adsk::fusion::Component>& component,
                                               const std::string& name,
                                               const Ptr<adsk::core::Appearance>& appearance,
                                               bool visible) {
    auto [known, first_visit] = states_.try_emplace({name, material_digest(appearance), visible});
    if (first_visit) {
        known->second = std::make_shared<const ComponentState>(
            ComponentState::of(component, appearance, visible));
    }
    return known->second;
}

bool SceneBuild::differ(const PlacementStates::StatePtr& a, const PlacementStates::StatePtr& b) {
    auto [known, first] = differences_.try_emplace({a.get(), b.get()}, false);
    if (first) {
        known->second = a->differs_from(*b);
    }
    return known->second;
}

void SceneBuild::enter(const Ptr<adsk::fusion::Component>& component,
                       const Ptr<adsk::fusion::Occurrence>& occurrence, bool visible) {
    if (context_.build_progress) {
        context_.build_progress->component_visit();
    }
    // A hidden occurrence's component is read for its name and state alone.
    Ptr<adsk::fusion::Component> placed = component ? component : occurrence->component();
    Ptr<adsk::core::Appearance> appearance =
        occurrence ? occurrence->appearance() : root_appearance_;
    std::string name = placed->name();
    Visit* parent = path_.empty() ? nullptr : &path_.back();
    const uint32_t ordinal = parent ? parent->child_ordinals[name]++ : root_ordinal_;
    auto group = std::make_shared<qor::QorGroup>(name);
    group->set_flags(group_flags::unchanged_component);
    PlacementStates::StatePtr state = state_of(placed, name, appearance, visible);

    std::optional<PlacementStates::Place> sent_place;
    if (!parent || parent->sent_place) {
        sent_place = context_.sent_states.find(parent ? *parent->sent_place : PlacementStates::top,
                                               name, ordinal);
    }
    const bool same_at_place =
        sent_place && !differ(context_.sent_states.state_pointer(*sent_place), state);
    const PlacementStates::Place current_place = context_.current_states.add(
        parent ? parent->current_place : PlacementStates::top, std::move(name), ordinal, state);
    // The parent is not used past here: the path may move as it grows.
    path_.push_back(Visit{std::move(placed),
                          std::move(appearance),
                          std::move(group),
                          std::move(state),
                          same_at_place,
                          sent_place,
                          current_place,
                          {}});
}

void SceneBuild::leave(const Ptr<adsk::fusion::Occurrence>& occurrence) {
    Visit visit = std::move(path_.back());
    path_.pop_back();
    finish(visit);
    if (path_.empty()) {
        root_group_ = std::move(visit.group);
        return;
    }
    visit.group->set_matrix(
        scene_transform(occurrence->transform2(), context_.length_scale).data());
    path_.back().group->add_group(std::move(visit.group));
}

// Decided once the group's subtree is done, in the order the renderer meets the groups: a
// renderer that keeps a name's bodies gives an unchanged group the bodies last sent before it.
void SceneBuild::finish(Visit& visit) {
    const std::string& name = visit.group->name();
    PlacementStates& current_states = context_.current_states;
    auto by_name = current_states.bodies_by_name.find(name);
    const bool unchanged = visit.same_at_place && by_name != current_states.bodies_by_name.end() &&
                           !differ(by_name->second, visit.state);
    visit.group->set_flags(unchanged ? group_flags::unchanged_component
                                     : group_flags::changed_component);
    if (unchanged) {
        return;
    }
    current_states.bodies_by_name.insert_or_assign(name, visit.state);
    if (!visit.state->visible) {
        return;
    }
    if (context_.scene_definitions) {
        for (auto& body_group : context_.scene_definitions->body_groups(
                 context_, visit.component, visit.inherited_appearance)) {
            visit.group->add_group(std::move(body_group));
        }
        return;
    }
    Ptr<adsk::fusion::BRepBodies> bodies = visit.component->bRepBodies();
    for (size_t i = 0; i < bodies->count(); ++i) {
        Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
        const bool body_visible = body->isVisible();
        visit.group->add_group(
            convert_body(context_, std::move(body), visit.inherited_appearance, body_visible));
    }
}

} // namespace

std::shared_ptr<qor::QorGroup>
FusionExporter::convert_component(Ptr<adsk::fusion::Component> component,
                                  Ptr<adsk::core::Appearance> inherited_appearance, bool visible,
                                  uint32_t ordinal) {
    SceneBuild build(*this, std::move(inherited_appearance), ordinal);
    walk_components(component, visible, build);
    return build.root_group();
}
