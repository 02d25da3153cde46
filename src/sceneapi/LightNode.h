// The interface every scene node implements so that the object layer can ask it to write itself.
#pragma once

namespace qor {

class qorSceneapi_oo;

/// Slot order: emit, define, is_defined, destructor. Nodes are held by std::shared_ptr.
class LightNode {
public:
    /// Writes the node at the current place of the scene.
    virtual void emit(qorSceneapi_oo& layer) = 0;
    /// Writes a reusable definition of the node, once.
    virtual void define(qorSceneapi_oo& layer) = 0;
    virtual bool is_defined() = 0;
    virtual ~LightNode() {}
};

} // namespace qor
