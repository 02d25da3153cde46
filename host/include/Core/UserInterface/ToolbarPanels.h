// The toolbar panels of a workspace.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class ToolbarPanel;

class ToolbarPanels : public Base {
public:
    ADSK_HOST_CLASS(core, ToolbarPanels)

    virtual size_t count() const = 0;
    virtual Ptr<ToolbarPanel> item(size_t index) const = 0;
    virtual Ptr<ToolbarPanel> itemById(const std::string& id) const = 0;
};

} // namespace adsk::core
