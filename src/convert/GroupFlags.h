// The flags of the groups a conversion makes: what each group tells the renderer it holds.
#pragma once

#include <cstdint>

namespace group_flags {

/// A component group whose bodies come with it: new, or changed since the renderer got it.
constexpr uint32_t changed_component = 0x8001;
/// A component group without bodies: the renderer keeps the bodies it holds for it.
constexpr uint32_t unchanged_component = 0x1;
/// A body group as it is made; a hidden body or one without faces stays so, empty.
constexpr uint32_t new_body = 0x8401;
/// A body group once it holds its first appearance group.
constexpr uint32_t body_with_appearances = 0x400;
/// The group of a body's faces that carry one appearance.
constexpr uint32_t appearance = 0x10000;

} // namespace group_flags
