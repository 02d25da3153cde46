// What the change detection remembers of one visit of a component.
#pragma once

#include <Core/CoreAll.h>

#include <map>
#include <set>
#include <string>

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

    /// A NaN measure differs from everything, itself included.
    bool differs_from(const ComponentState& other) const;

    bool visible = false;
    double measure1 = 0;
    double measure2 = 0;
    /// Per body and appearance id in the order first met: count, "x", id, blank.
    std::string appearance_summary;
    std::map<std::string, bool> body_visibility;
    std::set<std::string> child_components;
};
