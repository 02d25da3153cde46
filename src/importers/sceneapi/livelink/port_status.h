// What a lookup of the installation's live-link ports found.
#pragma once

namespace qor::port_status {

constexpr int complete = 0;         ///< the first and the last port
constexpr int first_only = -1;      ///< the first port; the last is missing
constexpr int no_first_port = -2;   ///< no readable first port
constexpr int no_installation = -3; ///< no installation selected

} // namespace qor::port_status
