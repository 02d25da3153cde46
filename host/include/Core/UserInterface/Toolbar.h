// A toolbar outside the workspaces' panels.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class ToolbarControls;

class Toolbar : public Base {
public:
    ADSK_HOST_CLASS(core, Toolbar)

    virtual std::string id() const = 0;
    virtual Ptr<ToolbarControls> controls() const = 0;
};

} // namespace adsk::core
