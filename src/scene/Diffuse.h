// The built-in material: one "qor_diffuse" shader with a single colour.
#pragma once

#include "scene/Material.h"

#include <array>
#include <string>

namespace qor {

class Diffuse final : public Material {
public:
    explicit Diffuse(std::string name);
    ~Diffuse() override;

    /// An anonymous shader placed as the surface, then flags 4096.
    void write_shader(qorSceneapi_oo& layer) override;

private:
    std::array<float, 3> colour_ = {0.75f, 0.5f, 0.5f};
};

} // namespace qor
