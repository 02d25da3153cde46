// How a registry fixture file becomes the registry that the code under test reads.
#pragma once

#include <filesystem>

namespace nimbrel_test {

/// Makes the registry export `file` the whole registry of this process.
void install_registry_file(const std::filesystem::path& file);

/// Makes the registry of this process empty.
void install_empty_registry();

} // namespace nimbrel_test
