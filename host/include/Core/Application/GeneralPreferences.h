// General preferences of the application, among them which model axis points up.
#pragma once

#include "Core/Base.h"
#include "Core/CoreTypeDefs.h"

namespace adsk::core {

class GeneralPreferences : public Base {
public:
    ADSK_HOST_CLASS(core, GeneralPreferences)

    virtual DefaultModelingOrientations defaultModelingOrientation() const = 0;
};

} // namespace adsk::core
