// The unfolded form of a sheet-metal part: a product of its own in the part's document.
#pragma once

#include "Fusion/Fusion/Design.h"

namespace adsk::fusion {

/// Each flat pattern of a document has one, beside the document's design; its class derives from
/// Design, so a Ptr<Design> made from it is not null.
class FlatPatternProduct : public Design {
public:
    ADSK_HOST_CLASS(fusion, FlatPatternProduct)
};

} // namespace adsk::fusion
