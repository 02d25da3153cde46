// Enumerations of the design API.
#pragma once

namespace adsk::fusion {

enum DistanceUnits {
    MillimeterDistanceUnits = 0,
    CentimeterDistanceUnits = 1,
    MeterDistanceUnits = 2,
    InchDistanceUnits = 3,
    FootDistanceUnits = 4,
    YardDistanceUnits = 5,
    MicronDistanceUnits = 6,
    HectometerDistanceUnits = 7,
    MileDistanceUnits = 8,
    /// A thousandth of an inch.
    MilDistanceUnits = 9,
    NauticalMileDistanceUnits = 10
};

} // namespace adsk::fusion
