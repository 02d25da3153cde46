// The root of every host class: reference counting, the class name and typed queries.
#pragma once

#include "Core/Memory.h"

#include <cstring>

/// The class name that classType() and interfaceId() answer, as "adsk::<ns>::<Class>".
#define ADSK_HOST_CLASS(ns, name)                                                                  \
    static const char* classType() {                                                               \
        return "adsk::" #ns "::" #name;                                                            \
    }                                                                                              \
    static const char* interfaceId() {                                                             \
        return classType();                                                                        \
    }

namespace adsk::core {

class Base {
public:
    ADSK_HOST_CLASS(core, Base)

    virtual void addref() = 0;
    virtual void release() = 0;
    virtual int refcount() const = 0;
    /// Name of the most derived class, for example "adsk::core::ColorProperty".
    virtual const char* objectType() const = 0;
    virtual bool isValid() const = 0;
    /// The object as the interface with the given id, or null; adds no reference.
    virtual void* queryInterface(const char* id) const = 0;

    /// Null when the object is not a T.
    template <class T> Ptr<T> cast() const { return Ptr<T>(query<T>(), false); }
    template <class T> T* query() const {
        return static_cast<T*>(queryInterface(T::interfaceId()));
    }

protected:
    virtual ~Base() = default;
};

} // namespace adsk::core
