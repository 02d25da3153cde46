// Reads the virtual slot that a pointer to a virtual member names, so that tests can pin the slot
// order of interfaces shared with other modules.
#pragma once

#include <cstddef>
#include <cstring>

namespace nimbrel_test {

/// The vtable index that a pointer to a virtual member holds under the Itanium C++ ABI, which both
/// our compilers follow: one plus the byte offset into the vtable.
template <typename Member> size_t slot_of(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(ptrdiff_t));
    ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    return size_t(raw[0] - 1) / sizeof(void*);
}

/// A virtual destructor fills two slots: the complete and the deleting destructor.
constexpr size_t destructor_slots = 2;

} // namespace nimbrel_test
