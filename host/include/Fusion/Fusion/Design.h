// A design: the product that holds the component tree.
#pragma once

#include "Core/Application/Product.h"

namespace adsk::fusion {

class Component;
class FusionUnitsManager;

class Design : public core::Product {
public:
    ADSK_HOST_CLASS(fusion, Design)

    virtual core::Ptr<Component> rootComponent() const = 0;
    /// The same object as unitsManager(), with the design's own units.
    virtual core::Ptr<FusionUnitsManager> fusionUnitsManager() const = 0;
};

} // namespace adsk::fusion
