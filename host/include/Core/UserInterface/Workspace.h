// A workspace with its toolbar panels.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class ToolbarPanels;

class Workspace : public Base {
public:
    ADSK_HOST_CLASS(core, Workspace)

    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
    virtual Ptr<ToolbarPanels> toolbarPanels() const = 0;
};

} // namespace adsk::core
