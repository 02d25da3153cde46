// A design: the product that holds the component tree.
#pragma once

#include "Core/Application/Product.h"

namespace adsk::fusion {

class Component;

class Design : public core::Product {
public:
    ADSK_HOST_CLASS(fusion, Design)

    virtual core::Ptr<Component> rootComponent() const = 0;
};

} // namespace adsk::fusion
