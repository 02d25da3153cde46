// A load block that names a renderer module and carries its options.
#pragma once

#include "sceneapi/LightNode.h"

#include <string>

namespace qor {

/// Slot order: emit, define, is_defined, destructor, write_options. Always written in place.
class LightModule : public LightNode {
public:
    explicit LightModule(std::string name);

    void emit(qorSceneapi_oo& layer) override;
    void define(qorSceneapi_oo& layer) override;
    bool is_defined() override;
    ~LightModule() override;
    /// Writes the module's attributes inside the open load block.
    virtual void write_options(qorSceneapi_oo& layer) = 0;

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace qor
