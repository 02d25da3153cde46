// How much work a scene build of a document has ahead of it.
#pragma once

#include <Core/CoreAll.h>

#include <cstddef>

/// The component visits build_scene makes of the document: one per design's root component and
/// one per occurrence whose parent is visited as visible. Reads only occurrences and their
/// visibility. A missing object raises the host interface's error.
size_t count_component_visits(const adsk::core::Ptr<adsk::core::Document>& document);
