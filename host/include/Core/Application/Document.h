// An open document with its products.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class Products;

class Document : public Base {
public:
    ADSK_HOST_CLASS(core, Document)

    virtual std::string name() const = 0;
    virtual Ptr<Products> products() const = 0;
};

} // namespace adsk::core
