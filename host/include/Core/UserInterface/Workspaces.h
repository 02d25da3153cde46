// The application's workspaces.
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

// The collection only names Workspace inside Ptr, so code that uses a workspace obtained here
// includes Workspace.h itself.
class Workspace;

class Workspaces : public Base {
public:
    ADSK_HOST_CLASS(core, Workspaces)

    virtual size_t count() const = 0;
    virtual Ptr<Workspace> item(size_t index) const = 0;
    virtual Ptr<Workspace> itemById(const std::string& id) const = 0;
};

} // namespace adsk::core
