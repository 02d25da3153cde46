// What the live library tells about running renderers; implemented inside the live library.
#pragma once

#include <cstdint>

namespace qor {

/// The virtual slot order below is a binary interface shared with the live library: never reorder.
/// With no virtual destructor, every ABI puts instance_list in slot 0 and each operation after it
/// in declaration order; the renderer's live library has Microsoft's layout, which is that one.
/// Texts are narrow, owned by the library and valid until the next call on this object.
class qorQuery_api {
public:
    /// XML describing the running renderers; null when none runs.
    virtual const char* instance_list() = 0;
    /// True when later calls address the renderer of that process.
    virtual bool attach_process(int64_t process_id) = 0;
    virtual void reserved_op3() = 0;
    /// Called once after each successful attach_process.
    virtual void detach_process() = 0;
    virtual void reserved_op5() = 0;
    virtual void reserved_op6() = 0;
    /// XML describing the scene of the attached renderer; null when none.
    virtual const char* scene_info() = 0;

protected:
    /// The live library owns this object; nobody deletes it through this interface.
    ~qorQuery_api() = default;
};

} // namespace qor
