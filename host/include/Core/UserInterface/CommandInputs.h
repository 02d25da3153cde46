// The inputs of a command's dialog. A command given inputs when it is created shows its dialog,
// and runs its execute event when the user presses OK; one without inputs runs at once.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class BoolValueCommandInput;
class CommandInput;

class CommandInputs : public Base {
public:
    ADSK_HOST_CLASS(core, CommandInputs)

    virtual size_t count() const = 0;
    virtual Ptr<CommandInput> item(size_t index) const = 0;
    /// Null when there is none with the id.
    virtual Ptr<CommandInput> itemById(const std::string& id) const = 0;
    /// A check box when `isCheckBox`, else a button that stays pressed. Null on failure, for
    /// example when the id is taken.
    virtual Ptr<BoolValueCommandInput> addBoolValueInput(const std::string& id,
                                                         const std::string& name, bool isCheckBox,
                                                         const std::string& resourceFolder = "",
                                                         bool initialValue = false) = 0;
};

} // namespace adsk::core
