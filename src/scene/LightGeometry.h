// The base of every shape: a named node with a material, written in full or as a numbered
// definition.
#pragma once

#include "scene/Material.h"
#include "sceneapi/LightNode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qor {

/// Slot order: emit, define, is_defined, destructor, data_size, set_material, material, set_name,
/// name. A null material writes the object without a material block.
class LightGeometry : public LightNode {
public:
    explicit LightGeometry(std::string name);

    bool is_defined() override;
    ~LightGeometry() override;
    /// Bytes held by the node's arrays.
    virtual uint64_t data_size() = 0;
    virtual void set_material(std::shared_ptr<Material> material);
    virtual std::shared_ptr<Material> material();
    virtual void set_name(std::string name);
    virtual std::string name();

    /// The object id that `define` obtained; 0 before.
    int64_t id() const { return object_id_; }
    void mark_defined(int64_t id);

private:
    std::string name_;
    std::shared_ptr<Material> material_;
    bool defined_ = false;
    int64_t object_id_ = 0;
};

} // namespace qor
