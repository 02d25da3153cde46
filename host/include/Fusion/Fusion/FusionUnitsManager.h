// The units of a design.
#pragma once

#include "Core/Application/UnitsManager.h"
#include "Fusion/FusionTypeDefs.h"

namespace adsk::fusion {

class FusionUnitsManager : public core::UnitsManager {
public:
    ADSK_HOST_CLASS(fusion, FusionUnitsManager)

    /// The length unit the design is shown in, whatever abbreviation the user prefers.
    virtual DistanceUnits distanceDisplayUnits() const = 0;
};

} // namespace adsk::fusion
