// A destination for one scene: supplies the scene API object and opens and closes what it writes
// to.
#pragma once

namespace qor {

class qorScene_api;
class qorSceneapi_oo;

/// Slot order: destructor, api, write_header, close.
class LightFactory {
public:
    virtual ~LightFactory() = 0;
    /// Owned by the factory; null when the factory has none (a live factory without connection).
    virtual qorScene_api* api() = 0;
    /// Writes whatever the destination needs before the first statement.
    virtual void write_header(qorSceneapi_oo& layer) = 0;
    /// Releases the scene API object and the destination.
    virtual void close() = 0;
};

inline LightFactory::~LightFactory() {}

} // namespace qor
