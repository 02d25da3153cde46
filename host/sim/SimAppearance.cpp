// Appearances of the in-memory host: their properties by index and id, colours and texture images.
#include "sim/SimAppearance.h"

namespace adsk::sim {

bool SimColor::getColor(short& red, short& green, short& blue, short& opacity) const {
    red = rgba[0];
    green = rgba[1];
    blue = rgba[2];
    opacity = rgba[3];
    return true;
}

core::Ptr<core::Property> SimProperties::item(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        return nullptr;
    }
    return items[index];
}

core::Ptr<core::Property> SimProperties::itemById(const std::string& id) const {
    for (const auto& property : items) {
        if (property && property->id() == id) {
            return property;
        }
    }
    return nullptr;
}

core::Ptr<SimAppearanceTexture> SimColorProperty::connect_image(const std::string& path) {
    // A second call replaces the earlier texture, while value_ stays as it was.
    texture_ = make<SimAppearanceTexture>();
    // A plain parameter ahead of the image file, as host textures have, so that readers must look
    // at the property kinds.
    texture_->properties_->add<SimFloatProperty>("texture_RealWorldScaleX", 1.0);
    texture_->properties_->add<SimFilenameProperty>("unifiedbitmap_Bitmap", path);
    return texture_;
}

core::Ptr<SimColorProperty> SimAppearance::add_color(const std::string& id, short red, short green,
                                                     short blue, short opacity) {
    auto property = properties_->add<SimColorProperty>(id);
    property->value_ = make<SimColor>(red, green, blue, opacity);
    return property;
}

} // namespace adsk::sim
