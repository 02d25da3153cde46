// Documents, designs, components, occurrences, bodies, faces and meshes of the in-memory host.
#pragma once

#include "Core/Application/Document.h"
#include "Core/Application/Products.h"
#include "Core/Application/UnitsManager.h"
#include "Fusion/FusionAll.h"
#include "sim/Lists.h"
#include "sim/SimAppearance.h"
#include "sim/SimGeometry.h"

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace adsk::sim {

class SimTriangleMesh final : public Object<fusion::TriangleMesh> {
public:
    std::vector<float> coordinates, normals, uvs;
    std::vector<int> indices;
    /// Centimetres; a mesh made with an unknown tolerance counts as the coarsest.
    double surface_tolerance_ = std::numeric_limits<double>::infinity();

    /// Told of every array handed out, before it is; empty for none.
    std::function<void()> on_array_read;

    int nodeCount() const override { return static_cast<int>(coordinates.size() / 3); }
    int triangleCount() const override { return static_cast<int>(indices.size() / 3); }
    std::vector<float> nodeCoordinatesAsFloat() const override { return read(coordinates); }
    std::vector<float> normalVectorsAsFloat() const override { return read(normals); }
    std::vector<float> textureCoordinatesAsFloat() const override { return read(uvs); }
    std::vector<int> nodeIndices() const override { return read(indices); }
    double surfaceTolerance() const override { return surface_tolerance_; }

private:
    template <typename T> std::vector<T> read(const std::vector<T>& array) const {
        if (on_array_read) {
            on_array_read();
        }
        return array;
    }
};

class SimTriangleMeshList final : public ListOf<fusion::TriangleMeshList, SimTriangleMesh> {
public:
    /// The first of the meshes with the smallest tolerance.
    core::Ptr<fusion::TriangleMesh> bestMesh() const override;
};

/// What the host's calculator makes of the geometry it was made for.
class SimTriangleMeshCalculator final : public Object<fusion::TriangleMeshCalculator> {
public:
    explicit SimTriangleMeshCalculator(core::Ptr<SimTriangleMesh> result)
        : result_(std::move(result)) {}

    /// Null: the calculation fails.
    core::Ptr<SimTriangleMesh> result_;
    /// The last quality set; nothing until setQuality.
    std::optional<fusion::TriangleMeshQualityOptions> quality_;
    double surface_tolerance_ = 0;

    bool setQuality(fusion::TriangleMeshQualityOptions quality) override {
        quality_ = quality;
        return true;
    }
    double surfaceTolerance() const override { return surface_tolerance_; }
    bool surfaceTolerance(double value) override {
        surface_tolerance_ = value;
        return true;
    }
    core::Ptr<fusion::TriangleMesh> calculate() override { return result_; }
};

class SimMeshManager final : public Object<fusion::MeshManager> {
public:
    SimMeshManager() : display_meshes_(make<SimTriangleMeshList>()) {}

    /// Empty: the host has not drawn the geometry.
    core::Ptr<SimTriangleMeshList> display_meshes_;
    /// What a calculator computes; null: the calculation fails.
    core::Ptr<SimTriangleMesh> calculated_mesh_;
    /// Every calculator made, in order.
    mutable std::vector<core::Ptr<SimTriangleMeshCalculator>> calculators;
    /// How often the display meshes were asked for.
    mutable int display_mesh_reads = 0;

    core::Ptr<fusion::TriangleMeshList> displayMeshes() const override {
        ++display_mesh_reads;
        return display_meshes_;
    }
    core::Ptr<fusion::TriangleMeshCalculator> createMeshCalculator() const override {
        calculators.push_back(make<SimTriangleMeshCalculator>(calculated_mesh_));
        return calculators.back();
    }
};

class SimBody;

/// The host computes a face's and a body's current appearance from what was assigned where; the
/// public fields hold the assignments.
class SimFace final : public Object<fusion::BRepFace> {
public:
    SimFace(core::Ptr<SimAppearance> appearance, const SimBody* body)
        : appearance_(std::move(appearance)), mesh_manager_(make<SimMeshManager>()), body_(body) {}

    /// Assigned to the face itself; null when the face shows its body's.
    core::Ptr<SimAppearance> appearance_;
    /// Face, or Override; only read while the face has an appearance of its own.
    core::AppearanceSourceTypes own_source_ = core::FaceAppearanceSource;
    core::Ptr<SimMeshManager> mesh_manager_;

    /// Appends a display mesh; every array as the host gives it, in centimetres.
    core::Ptr<SimTriangleMesh> add_mesh(std::vector<float> coordinates, std::vector<float> normals,
                                        std::vector<float> uvs, std::vector<int> indices);

    core::Ptr<core::Appearance> appearance() const override;
    core::AppearanceSourceTypes appearanceSourceType() const override;
    core::Ptr<fusion::MeshManager> meshManager() const override { return mesh_manager_; }

    void detach_body() { body_ = nullptr; }

private:
    const SimBody* body_;
};

using SimFaces = ListOf<fusion::BRepFaces, SimFace>;

class SimBody final : public Object<fusion::BRepBody> {
public:
    explicit SimBody(std::string name) : name_(std::move(name)), faces_(make<SimFaces>()) {}
    ~SimBody() override;

    std::string name_;
    bool visible_ = true;
    /// Assigned to the body itself; null when the body shows its material's.
    core::Ptr<SimAppearance> appearance_;
    /// Body, or Override; only read while the body has an appearance of its own.
    core::AppearanceSourceTypes own_source_ = core::BodyAppearanceSource;
    /// The appearance of the body's physical material; null stands for a host that gives none.
    core::Ptr<SimAppearance> material_appearance_;
    core::Ptr<SimFaces> faces_;
    /// Unknown: the host gives none.
    std::optional<std::pair<Triple, Triple>> bounding_box_;

    core::Ptr<SimFace> add_face(core::Ptr<SimAppearance> appearance = nullptr);

    std::string name() const override { return name_; }
    bool isVisible() const override { return visible_; }
    core::Ptr<core::Appearance> appearance() const override;
    core::AppearanceSourceTypes appearanceSourceType() const override;
    core::Ptr<fusion::BRepFaces> faces() const override { return faces_; }
    core::Ptr<core::BoundingBox3D> boundingBox() const override {
        return bounding_box_ ? make<SimBoundingBox3D>(bounding_box_->first, bounding_box_->second)
                             : nullptr;
    }
};

using SimBodies = ListOf<fusion::BRepBodies, SimBody>;

class SimPhysicalProperties final : public Object<fusion::PhysicalProperties> {
public:
    SimPhysicalProperties(double area, double volume) : area_(area), volume_(volume) {}

    double area_, volume_;
    /// Unknown: the host gives none.
    std::optional<Triple> center_of_mass_;

    double area() const override { return area_; }
    double volume() const override { return volume_; }
    core::Ptr<core::Point3D> centerOfMass() const override {
        return center_of_mass_ ? make<SimPoint3D>(*center_of_mass_) : nullptr;
    }
};

class SimComponent;

class SimOccurrence final : public Object<fusion::Occurrence> {
public:
    explicit SimOccurrence(core::Ptr<SimComponent> component);

    core::Ptr<SimComponent> component_;
    bool visible_ = true;
    core::Ptr<SimAppearance> appearance_;
    /// Null: the host cannot give the placement.
    core::Ptr<SimMatrix3D> transform_;

    /// Moves the occurrence by (x, y, z) centimetres, keeping its rotation.
    void translate(double x, double y, double z);

    core::Ptr<fusion::Component> component() const override;
    bool isVisible() const override { return visible_; }
    core::Ptr<core::Appearance> appearance() const override { return appearance_; }
    core::Ptr<core::Matrix3D> transform2() const override { return transform_; }
};

using SimOccurrences = ListOf<fusion::Occurrences, SimOccurrence>;

class SimComponent final : public Object<fusion::Component> {
public:
    /// The measures are the physical properties' area and volume.
    explicit SimComponent(std::string name, double area = 0, double volume = 0);

    std::string name_;
    core::Ptr<SimOccurrences> occurrences_;
    core::Ptr<SimBodies> bodies_;
    core::Ptr<SimPhysicalProperties> physical_properties_;

    core::Ptr<SimBody> add_body(const std::string& name,
                                core::Ptr<SimAppearance> appearance = nullptr);
    /// Places child in this component, visible, at the identity.
    core::Ptr<SimOccurrence> add_occurrence(core::Ptr<SimComponent> child);

    std::string name() const override { return name_; }
    core::Ptr<fusion::Occurrences> occurrences() const override { return occurrences_; }
    core::Ptr<fusion::BRepBodies> bRepBodies() const override { return bodies_; }
    core::Ptr<fusion::PhysicalProperties> physicalProperties() const override {
        return physical_properties_;
    }
};

class SimUnitsManager final : public Object<core::UnitsManager> {
public:
    explicit SimUnitsManager(std::string units) : units_(std::move(units)) {}

    std::string units_;

    std::string defaultLengthUnits() const override { return units_; }
};

/// The host's abbreviation of a distance unit ("mm", "in", "nmi", ...); empty for a value that
/// names no unit.
std::string unit_abbreviation(fusion::DistanceUnits units);

class SimFusionUnitsManager final : public Object<fusion::FusionUnitsManager, core::UnitsManager> {
public:
    explicit SimFusionUnitsManager(fusion::DistanceUnits units)
        : distance_units_(units), units_(unit_abbreviation(units)) {}

    fusion::DistanceUnits distance_units_;
    /// The display text, which follows the user's abbreviation preferences ("in", "inch", ...).
    std::string units_;

    std::string defaultLengthUnits() const override { return units_; }
    fusion::DistanceUnits distanceDisplayUnits() const override { return distance_units_; }
};

/// A product that is not a design, for example a drawing.
class SimProduct final : public Object<core::Product> {
public:
    SimProduct() : units_manager_(make<SimUnitsManager>("cm")) {}

    core::Ptr<SimUnitsManager> units_manager_;

    core::Ptr<core::UnitsManager> unitsManager() const override { return units_manager_; }
};

/// A design, or a sheet-metal flat pattern, whose class derives from Design and which the host
/// gives beside the part's design. Both kinds share every member, so one class serves them; its
/// class name and interfaces follow the kind.
class SimDesign final : public Object<fusion::FlatPatternProduct, fusion::Design, core::Product> {
public:
    SimDesign(fusion::DistanceUnits units, const std::string& root_name, bool flat_pattern = false);
    /// Takes the placements out first, so that a deep chain of components is not freed one
    /// inside the other.
    ~SimDesign() override;

    core::Ptr<SimFusionUnitsManager> units_manager_;
    core::Ptr<SimComponent> root_;
    /// Every component of the design besides the root, in the order made.
    std::vector<core::Ptr<SimComponent>> components;

    const bool flat_pattern_;

    core::Ptr<SimComponent> add_component(const std::string& name, double area = 0,
                                          double volume = 0);

    const char* objectType() const override {
        return flat_pattern_ ? fusion::FlatPatternProduct::classType()
                             : fusion::Design::classType();
    }
    void* queryInterface(const char* id) const override {
        if (!flat_pattern_ && std::strcmp(id, fusion::FlatPatternProduct::interfaceId()) == 0) {
            return nullptr;
        }
        return Object::queryInterface(id);
    }
    core::Ptr<core::UnitsManager> unitsManager() const override { return units_manager_; }
    core::Ptr<fusion::Component> rootComponent() const override { return root_; }
    core::Ptr<fusion::FusionUnitsManager> fusionUnitsManager() const override {
        return units_manager_;
    }
};

class SimProducts final : public Object<core::Products> {
public:
    std::vector<core::Ptr<core::Product>> items;

    size_t count() const override { return items.size(); }
    core::Ptr<core::Product> item(size_t index) const override;
};

class SimDocument final : public Object<core::Document> {
public:
    explicit SimDocument(std::string name)
        : name_(std::move(name)), products_(make<SimProducts>()) {}

    std::string name_;
    core::Ptr<SimProducts> products_;
    /// Closed in the host: the handles held on it stay, and it is no longer valid.
    bool closed_ = false;

    core::Ptr<SimDesign> add_design(fusion::DistanceUnits units, const std::string& root_name);
    /// A sheet-metal flat pattern: a product derived from Design.
    core::Ptr<SimDesign> add_flat_pattern(fusion::DistanceUnits units,
                                          const std::string& root_name);
    core::Ptr<SimProduct> add_drawing();

    std::string name() const override { return name_; }
    core::Ptr<core::Products> products() const override { return products_; }
    bool isValid() const override { return !closed_; }

private:
    template <class T, class... Args> core::Ptr<T> add_product(Args&&... args) {
        auto product = make<T>(std::forward<Args>(args)...);
        products_->items.push_back(product);
        return product;
    }
};

} // namespace adsk::sim
