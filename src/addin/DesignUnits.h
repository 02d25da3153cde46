// The design's length unit as the two factors every command works with.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <optional>

class FusionExporter;

/// Design length units per metre, in single precision, for each of the host's distance units;
/// nullopt for a value that names none.
std::optional<float> units_per_metre(adsk::fusion::DistanceUnits units);

/// Sets and returns context.unit_scale from the designs of the document: 1 to start with, then
/// the factor of each design's display unit, the last one winning. Does not touch length_scale.
/// A missing document, product list or units manager raises the host's error.
float compute_unit_scale(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document);

/// Sets context.unit_scale and context.length_scale (host centimetres to design units) for the
/// document.
void set_unit_factors(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document);
