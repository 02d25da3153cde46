// A material from a host appearance: the last diffuse colour property and texture file it names.
#include "convert/FusionMaterial.h"

#include "sceneapi/qorSceneapi_oo.h"
#include "sceneapi/value_codes.h"
#include <Core/CoreAll.h>

#include <cstring>

using adsk::core::Ptr;

namespace {

// How the renderer's texture shader lays the image on the mesh: codes of its shader library,
// written as it expects them.
constexpr int32_t texture_uv_projection = 4;
// The texture calls pass the addresses of these constants, so they are typed int32_t objects
// rather than literals.
constexpr int32_t texture_uv_flags = 44;

// Matches the whole id, case included. An id not listed leaves the diffuse colour as it was,
// though a texture on that property still counts.
bool is_diffuse_colour_id(const std::string& id) {
    return id == "opaque_albedo" || id == "metal_f0" || id == "metal_color" ||
           id == "generic_diffuse" || id == "transparent_color";
}

} // namespace

FusionMaterial::FusionMaterial(Ptr<adsk::core::Appearance> appearance)
    : Material("Generic material") {
    if (appearance) {
        set_name(appearance->name());
        Ptr<adsk::core::Properties> properties = appearance->appearanceProperties();
        // Goes through the properties in the host's order, and each match overwrites the one
        // before. With opaque_albedo at index 2 and metal_f0 at index 5, metal_f0 gives the
        // colour.
        for (size_t i = 0; i < properties->count(); ++i) {
            Ptr<adsk::core::Property> property = properties->item(static_cast<int>(i));
            read_colour_property(property->id(), property);
        }
    }
    set_shader_type("qor_diffuse");
}

FusionMaterial::~FusionMaterial() = default;

void FusionMaterial::read_colour_property(const std::string& id,
                                          const Ptr<adsk::core::Property>& property) {
    // Converting a Ptr to a more derived type gives null when the object is of another type, so
    // this filters out properties that are not colours.
    Ptr<adsk::core::ColorProperty> colour = property;
    if (!colour) {
        return;
    }

    // Every colour property counts here, whatever its id: the last image file met wins.
    if (Ptr<adsk::core::AppearanceTexture> texture = colour->connectedTexture()) {
        Ptr<adsk::core::Properties> parameters = texture->properties();
        for (size_t i = 0; i < parameters->count(); ++i) {
            Ptr<adsk::core::Property> parameter = parameters->item(static_cast<int>(i));
            // objectType and classType give C strings, so their contents are compared; == would
            // compare addresses.
            if (std::strcmp(parameter->objectType(), adsk::core::FilenameProperty::classType()) !=
                0) {
                continue;
            }
            Ptr<adsk::core::FilenameProperty> file = parameter;
            texture_path_ = file->value();
        }
    }

    if (Ptr<adsk::core::Color> value = colour->value()) {
        // The host gives channels from 0 to 255, so 51 becomes 51 / 255 = 0.2. Opacity is fetched
        // because getColor fills four values, and is then dropped.
        short red = 255, green = 255, blue = 255, opacity = 255;
        value->getColor(red, green, blue, opacity);
        if (is_diffuse_colour_id(id)) {
            diffuse_colour_ = {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                               static_cast<float>(blue) / 255.0f};
        }
    }
}

void FusionMaterial::write_shader(qor::qorSceneapi_oo& layer) {
    namespace code = qor::value_code;
    qor::qorScene_api* api = layer.api();
    int texture_shader = 0;
    if (!texture_path_.empty()) {
        // Written before the diffuse shader because the link below needs the id returned here.
        // Without a texture the id stays 0 and is never linked.
        texture_shader = layer.begin_shader("texture2_rgb");
        api->attribute("uv_projection", code::int1, &texture_uv_projection);
        api->attribute("uv_flags", code::int1, &texture_uv_flags);
        layer.set_string("texture", texture_path_);
        layer.end_shader();
    }
    int diffuse_shader = layer.begin_shader("qor_diffuse");
    api->attribute("diffuse", code::float3, diffuse_colour_.data());
    if (!texture_path_.empty()) {
        // Called while the diffuse shader is still open, since the link names one of its
        // attributes.
        api->link_shader_id("diffuse", texture_shader);
    }
    layer.end_shader();
    api->assign_shader_id(qor::shader_role::surface, diffuse_shader);
}
