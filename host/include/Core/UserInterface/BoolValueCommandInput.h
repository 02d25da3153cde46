// A check box (or a button that stays pressed) in a command's dialog.
#pragma once

#include "Core/UserInterface/CommandInput.h"

namespace adsk::core {

class BoolValueCommandInput : public CommandInput {
public:
    ADSK_HOST_CLASS(core, BoolValueCommandInput)

    /// Whether it is checked.
    virtual bool value() const = 0;
    virtual bool value(bool value) = 0;
    virtual bool isCheckBox() const = 0;
};

} // namespace adsk::core
