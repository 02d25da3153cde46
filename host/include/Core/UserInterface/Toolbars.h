// The application's toolbars, among them the quick-access toolbar "QAT".
#pragma once

#include "Core/Base.h"

#include <cstddef>
#include <string>

namespace adsk::core {

class Toolbar;

class Toolbars : public Base {
public:
    ADSK_HOST_CLASS(core, Toolbars)

    virtual size_t count() const = 0;
    virtual Ptr<Toolbar> item(size_t index) const = 0;
    virtual Ptr<Toolbar> itemById(const std::string& id) const = 0;
};

} // namespace adsk::core
