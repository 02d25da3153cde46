// The products of a document.
#pragma once

#include "Core/Base.h"

#include <cstddef>

namespace adsk::core {

class Product;

class Products : public Base {
public:
    ADSK_HOST_CLASS(core, Products)

    virtual size_t count() const = 0;
    virtual Ptr<Product> item(size_t index) const = 0;
};

} // namespace adsk::core
