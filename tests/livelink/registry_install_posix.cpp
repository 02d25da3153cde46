// The POSIX registry reads the export file that the environment names.
#include "livelink/registry_install.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nimbrel_test {

void install_registry_file(const std::filesystem::path& file) {
    ASSERT_EQ(::setenv("NIMBREL_REGISTRY_FILE", file.c_str(), 1), 0);
}

void install_empty_registry() {
    ::unsetenv("NIMBREL_REGISTRY_FILE");
}

// Started programs inherit the environment, and with it the export file.
void install_shared_registry_file(const std::filesystem::path& file) {
    install_registry_file(file);
}

void remove_shared_registry(const std::filesystem::path&) {
    install_empty_registry();
}

} // namespace nimbrel_test
