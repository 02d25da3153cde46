// Group flags by what they mean, so that expected trees read as the conversion means them.
#pragma once

#include "convert/GroupFlags.h"

#include <cstdint>
#include <string>

namespace nimbrel_test {

inline std::string flags_name(uint32_t flags) {
    switch (flags) {
    case 0:
        return "no flags";
    case group_flags::changed_component:
        return "changed";
    case group_flags::unchanged_component:
        return "unchanged";
    case group_flags::new_body:
        return "empty body";
    case group_flags::body_with_appearances:
        return "body";
    case group_flags::appearance:
        return "appearance";
    default:
        return "flags " + std::to_string(flags);
    }
}

} // namespace nimbrel_test
