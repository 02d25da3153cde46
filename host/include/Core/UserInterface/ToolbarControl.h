// A control on a toolbar or panel.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class ToolbarControl : public Base {
public:
    ADSK_HOST_CLASS(core, ToolbarControl)

    virtual std::string id() const = 0;
    virtual size_t index() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isVisible(bool value) = 0;
    virtual bool deleteMe() = 0;
};

} // namespace adsk::core
