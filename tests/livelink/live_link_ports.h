// A table check of the live-link ports that the installation in the test's registry reports.
#pragma once

#include "importers/sceneapi/livelink/InstallRegistry.h"
#include "livelink/registry_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel_test {

struct PortsCase {
    int version;
    int status;
    int first_port;
    int last_port;
};

/// Asks the registry made of `fixture` for the ports of the case's version alone, starting from
/// ports of -1.
inline void expect_live_link_ports(const std::string& fixture, const PortsCase& c) {
    ScratchDir scratch;
    use_registry_fixture(fixture, scratch.path());
    int first_port = -1;
    int last_port = -1;
    EXPECT_EQ(qor::install_registry().live_link_ports(first_port, last_port, c.version, c.version),
              c.status);
    EXPECT_EQ(first_port, c.first_port);
    EXPECT_EQ(last_port, c.last_port);
}

/// Names a ports case by its version: "version_7".
inline std::string ports_case_name(const testing::TestParamInfo<PortsCase>& info) {
    return "version_" + std::to_string(info.param.version);
}

} // namespace nimbrel_test
