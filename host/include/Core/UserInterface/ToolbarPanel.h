// A panel of a workspace, holding controls.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class ToolbarControls;

class ToolbarPanel : public Base {
public:
    ADSK_HOST_CLASS(core, ToolbarPanel)

    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
    virtual Ptr<ToolbarControls> controls() const = 0;
};

} // namespace adsk::core
