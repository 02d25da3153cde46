// Runs a program of the build as a user would, from a shell, with its output captured.
#pragma once

#include "support/scratch_dir.h"

#include <string>
#include <vector>

namespace nimbrel_test {

struct Finished {
    int status;
    std::string out, err;
};

/// Runs `program` with `arguments`, its standard output and error captured in the scratch folder.
Finished run(const ScratchDir& scratch, const std::string& program,
             const std::vector<std::string>& arguments);

} // namespace nimbrel_test
