// How a registry fixture file becomes the registry that the code under test reads.
#pragma once

#include <filesystem>

namespace nimbrel_test {

/// Makes the registry export `file` the whole registry of this process.
void install_registry_file(const std::filesystem::path& file);

/// Makes the registry of this process empty.
void install_empty_registry();

/// Makes the registry export `file` the registry of this process and of the programs it starts.
/// Where that is the system's own registry, the keys are written there, so the tests that use it
/// hold the CTest resource lock "system_registry".
void install_shared_registry_file(const std::filesystem::path& file);

/// Removes what install_shared_registry_file installed.
void remove_shared_registry(const std::filesystem::path& file);

} // namespace nimbrel_test
