// Counted handles to host objects.
#pragma once

#include <cstddef>
#include <exception>
#include <type_traits>

namespace adsk::core {

/// Intrusive counted handle. Converting from a handle of another class asks the object for the
/// interface and yields null when the object does not implement it.
template <class T> class Ptr {
public:
    typedef T element_type;

    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    /// attach adopts the reference the caller holds; otherwise a reference is added.
    Ptr(const T* p, bool attach = true) : p_(const_cast<T*>(p)) {
        if (p_ && !attach) {
            p_->addref();
        }
    }
    Ptr(const Ptr& other) : p_(other.p_) {
        if (p_) {
            p_->addref();
        }
    }
    Ptr(Ptr&& other) noexcept : p_(other.detach()) {}
    template <class V> Ptr(const Ptr<V>& other) : p_(convert(other.get())) {
        if (p_) {
            p_->addref();
        }
    }
    ~Ptr() {
        if (p_) {
            p_->release();
        }
    }

    Ptr& operator=(const Ptr& other) {
        Ptr(other).swap(*this);
        return *this;
    }
    Ptr& operator=(Ptr&& other) noexcept {
        Ptr(static_cast<Ptr&&>(other)).swap(*this);
        return *this;
    }
    template <class V> Ptr& operator=(const Ptr<V>& other) {
        Ptr(other).swap(*this);
        return *this;
    }
    /// Adopts p.
    Ptr& operator=(const T* p) {
        Ptr(p).swap(*this);
        return *this;
    }

    void reset(const T* p, bool attach = false) { Ptr(p, attach).swap(*this); }
    void swap(Ptr& other) noexcept {
        T* p = p_;
        p_ = other.p_;
        other.p_ = p;
    }

    /// A null handle throws a plain std::exception, as the host's release builds do.
    T* operator->() const {
        if (!p_) {
            throw std::exception();
        }
        return p_;
    }
    T& operator*() const { return *operator->(); }
    operator bool() const { return p_ != nullptr; }

    T* get() const { return p_; }
    /// The pointer with a reference added for the caller.
    T* getCopy() const {
        if (p_) {
            p_->addref();
        }
        return p_;
    }
    /// Gives up the reference without releasing it.
    T* detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    template <class V> static T* convert(V* p) {
        if constexpr (std::is_convertible_v<V*, T*>) {
            return p;
        } else {
            return p ? p->template query<T>() : nullptr;
        }
    }

    T* p_ = nullptr;
};

template <class T, class V> bool operator==(const Ptr<T>& a, const Ptr<V>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class T, class V> bool operator!=(const Ptr<T>& a, const Ptr<V>& b) {
    return !(a == b);
}
template <class T, class V> bool operator<(const Ptr<T>& a, const Ptr<V>& b) {
    return static_cast<const void*>(a.get()) < static_cast<const void*>(b.get());
}
template <class T> bool operator==(const Ptr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
template <class T> bool operator!=(const Ptr<T>& a, std::nullptr_t) {
    return a.get() != nullptr;
}

} // namespace adsk::core
