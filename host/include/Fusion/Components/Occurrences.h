// The occurrences of a component.
#pragma once

#include "Core/Base.h"

#include <cstddef>

namespace adsk::fusion {

class Occurrence;

class Occurrences : public core::Base {
public:
    ADSK_HOST_CLASS(fusion, Occurrences)

    virtual size_t count() const = 0;
    virtual core::Ptr<Occurrence> item(size_t index) const = 0;
};

} // namespace adsk::fusion
