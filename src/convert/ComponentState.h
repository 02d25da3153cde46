// What the change detection remembers of one visit of a component.
#pragma once

#include <Core/CoreAll.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace adsk::core {
class Appearance;
} // namespace adsk::core
namespace adsk::fusion {
class Component;
} // namespace adsk::fusion

class ComponentState {
public:
    /// The state of component visited with the appearance its occurrence passes down (may be
    /// null) and the occurrence's visibility. A missing component or a missing object below it
    /// raises the host interface's error.
    static ComponentState of(const adsk::core::Ptr<adsk::fusion::Component>& component,
                             const adsk::core::Ptr<adsk::core::Appearance>& inherited_appearance,
                             bool visible);

    /// A NaN measure or coordinate differs from everything, itself included; unknown equals
    /// unknown.
    bool differs_from(const ComponentState& other) const;

    /// Host centimetres; nullopt when the host gives none.
    using Point = std::optional<std::array<double, 3>>;
    /// The smallest corner's coordinates, then the largest's; nullopt when the host gives none.
    using Box = std::optional<std::array<double, 6>>;

    /// What the body's groups are made from, short of its meshes.
    struct Body {
        std::string name;
        bool visible = false;
        /// Moves the measures miss: a body moved within its component shifts these.
        Box bounds;
        /// Per face in index order: the index of its appearance in `materials`, -1 for none.
        std::vector<int32_t> face_materials;
        /// Per appearance id in the order first met: the id and the material made of it
        /// (material_digest).
        std::vector<std::string> materials;
        bool operator==(const Body&) const = default;
    };

    bool visible = false;
    /// The component's physical area and volume, as the host measures them.
    double area = 0;
    double volume = 0;
    /// In body index order.
    std::vector<Body> bodies;
    std::set<std::string> child_components;
    /// Moves the measures miss.
    Point center_of_mass;
};

/// The appearance's id and everything the material conversion reads from it; the empty text for
/// no appearance.
std::string material_digest(const adsk::core::Ptr<adsk::core::Appearance>& appearance);
