/*
 * Takes a snapshot of a component that is cheap next to converting its meshes, and compares two
 * such snapshots. The traversal builds one with of() and asks differs_from() whether the bodies
 * must be sent again. The snapshot combines physical measures, face counts per appearance, body
 * visibility and bounds, and the names of child components. No mesh is read for it.
 */
#include "convert/ComponentState.h"

#include "convert/FaceAppearance.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <map>
#include <utility>
#include <vector>

using adsk::core::Appearance;
using adsk::core::Ptr;

namespace {

// Faces per appearance id, the ids in the order first met. The index finds an id in logarithmic
// time: a body can carry tens of thousands of distinct appearances.
std::string body_summary(const Ptr<adsk::fusion::BRepBody>& body,
                         const Ptr<Appearance>& inherited_appearance) {
    // counts keeps the order in which ids are met, and index maps each id to its position there.
    // Faces with red, blue, red give "2xred 1xblue ".
    std::vector<std::pair<std::string, size_t>> counts;
    std::map<std::string, size_t> index;
    // The fallback appearance is resolved as in convert_body, so a changed inherited appearance
    // shows up here when faces use it.
    for_each_face_appearance(
        body, body_level_appearance(body, inherited_appearance),
        [&](const Ptr<adsk::fusion::BRepFace>&, const Ptr<Appearance>& appearance) {
            // Faces without an appearance are not counted, so a body with only such faces adds
            // nothing to the summary.
            if (!appearance)
                return;
            // A new id gets the current size as its position, 0 for the first and 1 for the
            // second. For a known id, try_emplace leaves the stored position as it is.
            auto [at, first] = index.try_emplace(appearance->id(), counts.size());
            if (first)
                counts.emplace_back(at->first, 0);
            ++counts[at->second].second;
        });
    std::string summary;
    for (const auto& [id, count] : counts)
        summary += std::to_string(count) + "x" + id + " ";
    return summary;
}

ComponentState::Point point_of(const Ptr<adsk::core::Point3D>& point) {
    if (!point)
        return std::nullopt;
    return std::array<double, 3>{point->x(), point->y(), point->z()};
}

ComponentState::Box box_of(const Ptr<adsk::core::BoundingBox3D>& box) {
    if (!box)
        return std::nullopt;
    ComponentState::Point min = point_of(box->minPoint());
    ComponentState::Point max = point_of(box->maxPoint());
    // A box with just one known corner counts as unknown, so a stored box has all six numbers.
    if (!min || !max)
        return std::nullopt;
    return std::array<double, 6>{(*min)[0], (*min)[1], (*min)[2], (*max)[0], (*max)[1], (*max)[2]};
}

} // namespace

ComponentState ComponentState::of(const Ptr<adsk::fusion::Component>& component,
                                  const Ptr<Appearance>& inherited_appearance, bool visible) {
    ComponentState state;
    Ptr<adsk::fusion::PhysicalProperties> measures = component->physicalProperties();
    state.measure1 = measures->area();
    state.measure2 = measures->volume();
    state.center_of_mass = point_of(measures->centerOfMass());

    Ptr<adsk::fusion::BRepBodies> bodies = component->bRepBodies();
    for (size_t i = 0; i < bodies->count(); ++i) {
        Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
        // The summaries of all bodies run together in one text; the blank after each count and id
        // keeps them apart.
        state.appearance_summary += body_summary(body, inherited_appearance);
        state.body_visibility[body->name()] = body->isVisible();
        state.body_bounds.push_back(box_of(body->boundingBox()));
    }
    state.visible = visible;

    Ptr<adsk::fusion::Occurrences> occurrences = component->occurrences();
    // Being a set, this records a child placed three times once. Placement is not recorded,
    // because the traversal sets each occurrence's matrix whether or not the component changed.
    for (size_t i = 0; i < occurrences->count(); ++i)
        state.child_components.insert(occurrences->item(i)->component()->name());
    return state;
}

// Numbers are compared exactly, without a tolerance, so a difference in the last bit already means
// a resend. A field added to the class takes part in change detection only if it is compared here.
bool ComponentState::differs_from(const ComponentState& other) const {
    // != is true for NaN, so a NaN measure always differs.
    return measure1 != other.measure1 || measure2 != other.measure2 ||
           appearance_summary != other.appearance_summary || visible != other.visible ||
           body_visibility != other.body_visibility || child_components != other.child_components ||
           center_of_mass != other.center_of_mass || body_bounds != other.body_bounds;
}
