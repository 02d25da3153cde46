// A 4 by 4 transformation matrix; column 3 holds the translation.
#pragma once

#include "Core/Base.h"

#include <vector>

namespace adsk::core {

class Matrix3D : public Base {
public:
    ADSK_HOST_CLASS(core, Matrix3D)

    /// Zero-based row and column.
    virtual double getCell(int row, int column) const = 0;
    /// Row by row: asArray()[row * 4 + column] == getCell(row, column).
    virtual std::vector<double> asArray() const = 0;
};

} // namespace adsk::core
