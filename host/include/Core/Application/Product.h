// A product of a document; a design is one kind.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class UnitsManager;

class Product : public Base {
public:
    ADSK_HOST_CLASS(core, Product)

    virtual Ptr<UnitsManager> unitsManager() const = 0;
};

} // namespace adsk::core
