// The base of every material: the material block around a shader graph that the subclass writes.
#pragma once

#include "sceneapi/LightNode.h"

#include <string>

namespace qor {

/// Slot order: emit, define, is_defined, destructor, write_shader. Once defined, `emit` writes
/// only a reference to the definition.
class Material : public LightNode {
public:
    explicit Material(std::string name);

    void emit(qorSceneapi_oo& layer) override;
    /// Writes the "#define" form of the block and marks the material defined.
    void define(qorSceneapi_oo& layer) override;
    bool is_defined() override;
    ~Material() override = 0;
    /// Writes the shader graph inside the open material block.
    virtual void write_shader(qorSceneapi_oo& layer) = 0;

    void set_name(std::string name);
    void set_shader_type(std::string type);
    const std::string& name() const { return name_; }
    const std::string& shader_type() const { return shader_type_; }

private:
    bool defined_ = false;
    std::string name_;
    std::string shader_type_;
};

} // namespace qor
