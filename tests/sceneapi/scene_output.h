// Runs scene API calls on a file writer and hands back every byte it wrote.
#pragma once

#include "sceneapi/qorScene_api_file.h"

#include <functional>
#include <string>

namespace nimbrel_test {

/// Indentation on, text arrays: the mode of an export after its set_mode.
constexpr unsigned export_mode = qor::scene_mode::indented_text;
/// Indentation on, binary arrays.
constexpr unsigned binary_mode = qor::scene_mode::indented_text | qor::scene_mode::binary_arrays;

/// The bytes of `calls` on a writer with `threads` formatting threads.
std::string scene_output_with(const std::function<void(qor::qorScene_api_file&)>& calls,
                              unsigned mode, unsigned threads);

/// The bytes of `calls` on a single-threaded writer; fails the test unless two and sixteen
/// formatting threads write the same bytes.
std::string scene_output(const std::function<void(qor::qorScene_api_file&)>& calls,
                         unsigned mode = export_mode);

} // namespace nimbrel_test
