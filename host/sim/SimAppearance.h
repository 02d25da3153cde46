// Appearances, their properties, colours and textures in the in-memory host.
#pragma once

#include "Core/Application/BooleanProperty.h"
#include "Core/Application/Color.h"
#include "Core/Application/ColorProperty.h"
#include "Core/Application/FilenameProperty.h"
#include "Core/Application/FloatProperty.h"
#include "Core/Application/IntegerProperty.h"
#include "Core/Application/Properties.h"
#include "Core/Application/StringProperty.h"
#include "Core/Materials/Appearance.h"
#include "Core/Materials/AppearanceTexture.h"
#include "sim/Object.h"

#include <string>
#include <vector>

namespace adsk::sim {

class SimColor final : public Object<core::Color> {
public:
    SimColor(short red, short green, short blue, short opacity) : rgba{red, green, blue, opacity} {}

    short rgba[4];

    short red() const override { return rgba[0]; }
    short green() const override { return rgba[1]; }
    short blue() const override { return rgba[2]; }
    short opacity() const override { return rgba[3]; }
    bool getColor(short& red, short& green, short& blue, short& opacity) const override;
};

/// A property of one of the plain kinds, holding a value of type T.
template <class Interface, class T>
class SimValueProperty final : public Object<Interface, core::Property> {
public:
    SimValueProperty(std::string id, T value) : id_(std::move(id)), value_(std::move(value)) {}

    std::string id_;
    std::string name_;
    T value_;

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    T value() const override { return value_; }
};

using SimFilenameProperty = SimValueProperty<core::FilenameProperty, std::string>;
using SimFloatProperty = SimValueProperty<core::FloatProperty, double>;
using SimIntegerProperty = SimValueProperty<core::IntegerProperty, int>;
using SimStringProperty = SimValueProperty<core::StringProperty, std::string>;
using SimBooleanProperty = SimValueProperty<core::BooleanProperty, bool>;

/// Properties of any kind, in list order; a null item stands for one the host cannot give.
class SimProperties final : public Object<core::Properties> {
public:
    std::vector<core::Ptr<core::Property>> items;

    size_t count() const override { return items.size(); }
    core::Ptr<core::Property> item(int index) const override;
    core::Ptr<core::Property> itemById(const std::string& id) const override;

    /// Appends a new property of type P made from args and returns it.
    template <class P, class... Args> core::Ptr<P> add(Args&&... args) {
        core::Ptr<P> property = make<P>(std::forward<Args>(args)...);
        items.push_back(property);
        return property;
    }
};

class SimAppearanceTexture final : public Object<core::AppearanceTexture> {
public:
    SimAppearanceTexture() : properties_(make<SimProperties>()) {}

    core::Ptr<SimProperties> properties_;

    core::Ptr<core::Properties> properties() const override { return properties_; }
};

class SimColorProperty final : public Object<core::ColorProperty, core::Property> {
public:
    explicit SimColorProperty(std::string id) : id_(std::move(id)) {}

    std::string id_;
    std::string name_;
    /// Null: a texture drives the colour.
    core::Ptr<SimColor> value_;
    core::Ptr<SimAppearanceTexture> texture_;

    /// Connects a texture whose image file is path, as the host's image textures hold it.
    core::Ptr<SimAppearanceTexture> connect_image(const std::string& path);

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    core::Ptr<core::Color> value() const override { return value_; }
    bool hasConnectedTexture() const override { return bool(texture_); }
    core::Ptr<core::AppearanceTexture> connectedTexture() const override { return texture_; }
};

class SimAppearance final : public Object<core::Appearance> {
public:
    SimAppearance(std::string id, std::string name)
        : id_(std::move(id)), name_(std::move(name)), properties_(make<SimProperties>()) {}

    std::string id_;
    std::string name_;
    core::Ptr<SimProperties> properties_;

    /// Appends a colour property with a colour value.
    core::Ptr<SimColorProperty> add_color(const std::string& id, short red, short green, short blue,
                                          short opacity = 255);

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    core::Ptr<core::Properties> appearanceProperties() const override { return properties_; }
};

} // namespace adsk::sim
