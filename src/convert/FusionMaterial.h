// The material made from a host appearance: one diffuse colour and, when the appearance has an
// image texture, that image driving the colour.
#pragma once

#include "scene/Material.h"
#include <Core/CoreAll.h>

#include <array>
#include <string>

/// Filled completely by construction; keeps no host object.
class FusionMaterial final : public qor::Material {
public:
    /// A null appearance gives "Generic material", white, untextured. Otherwise the name is the
    /// appearance's, the colour that of the last colour property with one of the main colour ids
    /// (opaque, metallic, generic or transparent), and
    /// the texture the last file name of any texture connected to a colour property.
    explicit FusionMaterial(adsk::core::Ptr<adsk::core::Appearance> appearance);
    ~FusionMaterial() override;

    /// A "texture2_rgb" shader when there is a texture, then the "qor_diffuse" shader linked to
    /// it, bound as the surface shader.
    void write_shader(qor::qorSceneapi_oo& layer) override;

    /// Red, green and blue from 0 to 1.
    const std::array<float, 3>& diffuse_colour() const { return diffuse_colour_; }
    /// Empty when untextured.
    const std::string& texture_path() const { return texture_path_; }

private:
    void read_colour_property(const std::string& id,
                              const adsk::core::Ptr<adsk::core::Property>& property);

    std::array<float, 3> diffuse_colour_ = {1.0f, 1.0f, 1.0f};
    std::string texture_path_;
};
