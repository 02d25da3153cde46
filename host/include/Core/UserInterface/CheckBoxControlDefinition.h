// The control definition of a check-box command.
#pragma once

#include "Core/UserInterface/ControlDefinition.h"

namespace adsk::core {

class CheckBoxControlDefinition : public ControlDefinition {
public:
    ADSK_HOST_CLASS(core, CheckBoxControlDefinition)

    virtual bool isChecked() const = 0;
    /// Changes every control of the definition and runs the command, as a click does.
    virtual bool isChecked(bool value) = 0;
};

} // namespace adsk::core
