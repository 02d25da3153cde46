// A texture connected to a colour property.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

class Properties;

class AppearanceTexture : public Base {
public:
    ADSK_HOST_CLASS(core, AppearanceTexture)

    /// The texture's parameters, among them the image file.
    virtual Ptr<Properties> properties() const = 0;
};

} // namespace adsk::core
