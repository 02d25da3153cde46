// Which products of a document are the designs the commands convert.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

#include <vector>

/// The document's products of exactly the class Design, in product order. Classes derived from it
/// are other views of the same part (a sheet-metal flat pattern is its part unfolded): converting
/// them would add a second copy. A missing document or product list raises the host's error.
std::vector<adsk::core::Ptr<adsk::fusion::Design>>
designs_of(const adsk::core::Ptr<adsk::core::Document>& document);
