// The controls of a toolbar or panel.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class CommandControl;
class CommandDefinition;
class ToolbarControl;

class ToolbarControls : public Base {
public:
    ADSK_HOST_CLASS(core, ToolbarControls)

    virtual size_t count() const = 0;
    virtual Ptr<ToolbarControl> item(size_t index) const = 0;
    virtual Ptr<ToolbarControl> itemById(const std::string& id) const = 0;
    /// The control takes the definition's id. An empty positionID appends it, and isBefore is then
    /// ignored. Null on failure.
    virtual Ptr<CommandControl> addCommand(const Ptr<CommandDefinition>& commandDefinition,
                                           const std::string& positionID = "",
                                           bool isBefore = true) = 0;
};

} // namespace adsk::core
