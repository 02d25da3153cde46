// The document's designs as a tree of groups, carrying bodies only for new or changed components.

#include "convert/BodyConversion.h"
#include "convert/DocumentDesigns.h"
#include "convert/DocumentName.h"
#include "convert/FusionExporter.h"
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

constexpr uint32_t changed_component_flags = 0x8001;
constexpr uint32_t unchanged_component_flags = 1;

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
    // earlier build: that state would count as sent once the build is confirmed.
    current_states.clear();
    faces_without_mesh.clear();
    for (const Ptr<adsk::fusion::Design>& design : designs_of(document))
        group->add_group(convert_component(design->rootComponent(), nullptr, true));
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
    bool changed;
    Ptr<adsk::fusion::Occurrences> occurrences;
    size_t next_occurrence = 0;
    /// The child whose subtree is being converted; its placement is read once that is done.
    Ptr<adsk::fusion::Occurrence> occurrence;
};

} // namespace

std::shared_ptr<qor::QorGroup>
FusionExporter::convert_component(Ptr<adsk::fusion::Component> component,
                                  Ptr<adsk::core::Appearance> inherited_appearance, bool visible) {
    // One level of an assembly is one entry here, not one call on the machine stack: assemblies
    // can nest deeper than the host's main thread has stack for. The host is asked in the same
    // order as a walk that calls itself per child would ask it.
    std::vector<ComponentVisit> path;
    std::shared_ptr<qor::QorGroup> finished;
    // A part placed many times has one state: it depends only on the component, the id of the
    // appearance it inherits (the summary records ids) and its visibility.
    std::map<std::tuple<std::string, std::optional<std::string>, bool>, ComponentState> states;
    auto enter = [&](Ptr<adsk::fusion::Component> entered, Ptr<adsk::core::Appearance> appearance,
                     bool entered_visible) {
        if (build_progress)
            build_progress->component_visit();
        const std::string name = entered->name();
        auto group = std::make_shared<qor::QorGroup>(name);
        group->set_flags(unchanged_component_flags);

        std::optional<std::string> appearance_id;
        if (appearance)
            appearance_id = appearance->id();
        auto [known, first_visit] = states.try_emplace({name, appearance_id, entered_visible});
        if (first_visit)
            known->second = ComponentState::of(entered, appearance, entered_visible);
        const ComponentState& state = known->second;
        auto sent = sent_states.find(name);
        const bool changed = sent == sent_states.end() || state.differs_from(sent->second);
        group->set_flags(changed ? changed_component_flags : unchanged_component_flags);
        current_states.insert_or_assign(name, state);
        if (!entered_visible) {
            finished = std::move(group);
            return;
        }
        Ptr<adsk::fusion::Occurrences> occurrences = entered->occurrences();
        path.push_back({std::move(entered), std::move(appearance), std::move(group), changed,
                        std::move(occurrences), 0, nullptr});
    };

    enter(std::move(component), std::move(inherited_appearance), visible);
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
            enter(std::move(child_component), visit.occurrence->appearance(), child_visible);
            continue;
        }
        if (visit.changed) {
            Ptr<adsk::fusion::BRepBodies> bodies = visit.component->bRepBodies();
            for (size_t i = 0; i < bodies->count(); ++i) {
                Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
                const bool body_visible = body->isVisible();
                visit.group->add_group(
                    convert_body(*this, std::move(body), visit.inherited_appearance, body_visible));
            }
        }
        finished = std::move(visit.group);
        path.pop_back();
    }
    return finished;
}
