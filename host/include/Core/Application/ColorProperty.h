// A colour property, which a texture may drive.
#pragma once

#include "Core/Application/Property.h"

namespace adsk::core {

class AppearanceTexture;
class Color;

class ColorProperty : public Property {
public:
    ADSK_HOST_CLASS(core, ColorProperty)

    /// Null when a texture drives the colour.
    virtual Ptr<Color> value() const = 0;
    virtual bool hasConnectedTexture() const = 0;
    /// Null when none.
    virtual Ptr<AppearanceTexture> connectedTexture() const = 0;
};

} // namespace adsk::core
