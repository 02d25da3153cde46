// How much work a scene build of a document has ahead of it.
#pragma once

#include <Core/CoreAll.h>

#include <cstddef>
#include <set>
#include <string>
#include <utility>

/// A component by the index of its design among the document's designs and its name.
using PlacedComponent = std::pair<size_t, std::string>;

/// The component visits build_scene makes of the document: one per design's root component and
/// one per occurrence whose parent is visited as visible. Reads only occurrences and their
/// visibility. A missing object raises the host interface's error.
size_t count_component_visits(const adsk::core::Ptr<adsk::core::Document>& document);

/// The components that build_scene visits as visible more than once. Reads occurrences, their
/// visibility and the names of the components visited as visible.
std::set<PlacedComponent>
components_placed_repeatedly(const adsk::core::Ptr<adsk::core::Document>& document);
