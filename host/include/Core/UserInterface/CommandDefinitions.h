// Every command definition of the application, native and added.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class CommandDefinition;

class CommandDefinitions : public Base {
public:
    ADSK_HOST_CLASS(core, CommandDefinitions)

    virtual size_t count() const = 0;
    virtual Ptr<CommandDefinition> item(size_t index) const = 0;
    /// Null when there is none with the id.
    virtual Ptr<CommandDefinition> itemById(const std::string& id) const = 0;
    /// Null on failure, for example when the id is taken.
    virtual Ptr<CommandDefinition> addButtonDefinition(const std::string& id,
                                                       const std::string& name,
                                                       const std::string& tooltip,
                                                       const std::string& resourceFolder = "") = 0;
    /// A definition whose controlDefinition() is a CheckBoxControlDefinition; each click on its
    /// check box fires commandCreated. Null on failure.
    virtual Ptr<CommandDefinition> addCheckBoxDefinition(const std::string& id,
                                                         const std::string& name,
                                                         const std::string& tooltip,
                                                         bool isChecked) = 0;
};

} // namespace adsk::core
