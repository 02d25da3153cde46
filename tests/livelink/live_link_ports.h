// A table check of the live-link ports that the installation in the test's registry reports.
#pragma once

#include "importers/sceneapi/livelink/InstallRegistry.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace nimbrel_test {

struct PortsCase {
    int version;
    int status;
    int first_port;
    int last_port;
};

/// Asks for the ports of each case's version alone, starting from ports of -1.
inline void expect_live_link_ports(std::span<const PortsCase> cases) {
    for (const PortsCase& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        int first_port = -1;
        int last_port = -1;
        EXPECT_EQ(
            qor::install_registry().live_link_ports(first_port, last_port, c.version, c.version),
            c.status);
        EXPECT_EQ(first_port, c.first_port);
        EXPECT_EQ(last_port, c.last_port);
    }
}

} // namespace nimbrel_test
