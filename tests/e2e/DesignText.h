// A small design described in C++ and written as a design file, for tests that edit a design
// between clicks.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nimbrel_test {

struct AppearanceText {
    std::string name;
    std::array<int, 3> rgb = {255, 255, 255};
    /// Empty: untextured.
    std::string texture;
};

struct FaceText {
    /// An appearance key, or none.
    std::optional<std::string> appearance;
};

struct BodyText {
    std::string name;
    bool visible = true;
    std::optional<std::string> appearance;
    std::vector<FaceText> faces;
};

struct OccurrenceText {
    std::string component;
    bool visible = true;
    std::optional<std::string> appearance;
    /// Host centimetres along x.
    double offset = 0;
};

struct ComponentText {
    /// Area and volume: a mesh edit shows only through them.
    double area = 1;
    double volume = 1;
    std::vector<BodyText> bodies;
    std::vector<OccurrenceText> occurrences;
};

struct DesignText {
    std::string document = "Rig v1";
    /// A host abbreviation such as "mm" or "in".
    std::string units = "mm";
    int up_axis = 0;
    /// Keyed by appearance id.
    std::map<std::string, AppearanceText> appearances;
    std::string root;
    std::map<std::string, ComponentText> components;

    /// The design file: one document with one design. Each face gets one triangle of its own,
    /// placed by its body's and its own index.
    std::string json() const;
};

} // namespace nimbrel_test
