// What the change detection remembers of one visit of a component.
#pragma once

#include <Core/CoreAll.h>

#include <array>
#include <map>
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

    bool visible = false;
    double measure1 = 0;
    double measure2 = 0;
    /// Per body and appearance id in the order first met: count, "x", id, blank.
    std::string appearance_summary;
    std::map<std::string, bool> body_visibility;
    std::set<std::string> child_components;
    /// Moves the measures miss: a body moved within its component shifts these.
    Point center_of_mass;
    /// Per body in index order.
    std::vector<Box> body_bounds;
};
