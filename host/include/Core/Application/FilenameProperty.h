// A property naming a file, for example a texture's image.
#pragma once

#include "Core/Application/Property.h"

#include <string>

namespace adsk::core {

class FilenameProperty : public Property {
public:
    ADSK_HOST_CLASS(core, FilenameProperty)

    virtual std::string value() const = 0;
};

} // namespace adsk::core
