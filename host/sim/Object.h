// Reference counting and typed queries shared by every object of the in-memory host.
#pragma once

#include "Core/Base.h"

#include <cstring>
#include <utility>

namespace adsk::sim {

/// Objects of the in-memory host alive in the process; shows handles that were never released.
int live_objects();

namespace detail {
void count_object(int delta);
} // namespace detail

/// Implements Interface; public data that the host API reads through a member of the same name
/// carries a trailing underscore. Bases lists the interfaces between it and core::Base, nearest
/// first.
template <class Interface, class... Bases> class Object : public Interface {
public:
    Object() { detail::count_object(1); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void addref() override { ++refs_; }
    void release() override {
        if (--refs_ == 0) {
            delete this;
        }
    }
    int refcount() const override { return refs_; }
    const char* objectType() const override { return Interface::classType(); }
    bool isValid() const override { return true; }
    void* queryInterface(const char* id) const override {
        auto* self = const_cast<Object*>(this);
        if (std::strcmp(id, Interface::interfaceId()) == 0) {
            return static_cast<Interface*>(self);
        }
        void* found = nullptr;
        ((found = found ? found
                        : (std::strcmp(id, Bases::interfaceId()) == 0 ? static_cast<Bases*>(self)
                                                                      : nullptr)),
         ...);
        if (!found && std::strcmp(id, core::Base::interfaceId()) == 0) {
            found = static_cast<core::Base*>(self);
        }
        return found;
    }

protected:
    ~Object() override { detail::count_object(-1); }

private:
    int refs_ = 0;
};

/// A new object held by the returned handle only.
template <class T, class... Args> core::Ptr<T> make(Args&&... args) {
    return core::Ptr<T>(new T(std::forward<Args>(args)...), false);
}

} // namespace adsk::sim
