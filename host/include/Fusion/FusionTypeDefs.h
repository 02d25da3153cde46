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

/// The level of detail of a calculated mesh: its surface tolerance is the diameter of the
/// geometry's bounding box / 2^level.
enum TriangleMeshQualityOptions {
    LowQualityTriangleMesh = 8,
    NormalQualityTriangleMesh = 11,
    HighQualityTriangleMesh = 13,
    VeryHighQualityTriangleMesh = 15
};

} // namespace adsk::fusion
