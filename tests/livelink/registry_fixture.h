// Registry fixtures: .reg files under tests/fixtures/registry installed as the registry of a test.
#pragma once

#include <filesystem>
#include <string>

namespace nimbrel_test {

/// `path` as a platform wide (UTF-16) string.
std::wstring wide(const std::filesystem::path& path);

/// Makes tests/fixtures/registry/<name> the registry, with every "@SCRATCH@" replaced by `scratch`.
/// Creates the installation that fixtures point at: the executable `scratch`/nimbrel and the
/// resource folder `scratch`/resources; `scratch`/missing is left absent.
void use_registry_fixture(const std::string& name, const std::filesystem::path& scratch);

/// The same for registry text written by the test itself.
void use_registry_text(const std::string& text, const std::filesystem::path& scratch);

/// An empty registry.
void use_no_registry();

} // namespace nimbrel_test
