// A component's state read from the host: its bodies, face materials, bounding box and measures.
#include "convert/ComponentState.h"

#include "convert/FaceAppearance.h"
#include "convert/FusionMaterial.h"
#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <map>
#include <utility>

using adsk::core::Appearance;
using adsk::core::Ptr;

namespace {

// Faces' appearances by index into the body's materials. The index finds an id in logarithmic
// time: a body can carry tens of thousands of distinct appearances.
void read_face_materials(const Ptr<adsk::fusion::BRepBody>& body,
                         const Ptr<Appearance>& inherited_appearance, ComponentState::Body& state) {
    std::map<std::string, int32_t> index;
    for_each_face_appearance(
        body, body_level_appearance(body, inherited_appearance),
        [&](const Ptr<adsk::fusion::BRepFace>&, const Ptr<Appearance>& appearance) {
            if (!appearance) {
                state.face_materials.push_back(-1);
                return;
            }
            // The conversion makes one material per id, from the first appearance met with it.
            auto [at, first] = index.try_emplace(appearance->id(), int32_t(state.materials.size()));
            if (first) {
                state.materials.push_back(material_digest(appearance));
            }
            state.face_materials.push_back(at->second);
        });
}

ComponentState::Point point_of(const Ptr<adsk::core::Point3D>& point) {
    if (!point) {
        return std::nullopt;
    }
    return std::array<double, 3>{point->x(), point->y(), point->z()};
}

ComponentState::Box box_of(const Ptr<adsk::core::BoundingBox3D>& box) {
    if (!box) {
        return std::nullopt;
    }
    ComponentState::Point min = point_of(box->minPoint());
    ComponentState::Point max = point_of(box->maxPoint());
    if (!min || !max) {
        return std::nullopt;
    }
    return std::array<double, 6>{(*min)[0], (*min)[1], (*min)[2], (*max)[0], (*max)[1], (*max)[2]};
}

} // namespace

std::string material_digest(const Ptr<Appearance>& appearance) {
    if (!appearance) {
        return {};
    }
    const FusionMaterial material(appearance);
    // Exact: the colour's bytes, and each text after its length, so no two materials meet.
    std::string digest = appearance->id();
    digest = std::to_string(digest.size()) + ":" + digest;
    digest += std::to_string(material.name().size()) + ":" + material.name();
    const std::array<float, 3>& colour = material.diffuse_colour();
    digest.append(reinterpret_cast<const char*>(colour.data()), sizeof colour);
    digest += std::to_string(material.texture_path().size()) + ":" + material.texture_path();
    return digest;
}

ComponentState ComponentState::of(const Ptr<adsk::fusion::Component>& component,
                                  const Ptr<Appearance>& inherited_appearance, bool visible) {
    ComponentState state;
    Ptr<adsk::fusion::PhysicalProperties> measures = component->physicalProperties();
    state.area = measures->area();
    state.volume = measures->volume();
    state.center_of_mass = point_of(measures->centerOfMass());

    Ptr<adsk::fusion::BRepBodies> bodies = component->bRepBodies();
    for (size_t i = 0; i < bodies->count(); ++i) {
        Ptr<adsk::fusion::BRepBody> body = bodies->item(i);
        Body& recorded = state.bodies.emplace_back();
        read_face_materials(body, inherited_appearance, recorded);
        recorded.name = body->name();
        recorded.visible = body->isVisible();
        recorded.bounds = box_of(body->boundingBox());
    }
    state.visible = visible;

    Ptr<adsk::fusion::Occurrences> occurrences = component->occurrences();
    for (size_t i = 0; i < occurrences->count(); ++i) {
        state.child_components.insert(occurrences->item(i)->component()->name());
    }
    return state;
}

bool ComponentState::differs_from(const ComponentState& other) const {
    // != is true for NaN, so a NaN measure or coordinate always differs.
    return area != other.area || volume != other.volume || visible != other.visible ||
           bodies != other.bodies || child_components != other.child_components ||
           center_of_mass != other.center_of_mass;
}
