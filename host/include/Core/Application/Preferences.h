// The application's preferences.
#pragma once

#include "Core/Base.h"

namespace adsk::core {

// Only declared here; code that uses or destroys the returned handle must include
// GeneralPreferences.h.
class GeneralPreferences;

class Preferences : public Base {
public:
    ADSK_HOST_CLASS(core, Preferences)

    virtual Ptr<GeneralPreferences> generalPreferences() const = 0;
};

} // namespace adsk::core
