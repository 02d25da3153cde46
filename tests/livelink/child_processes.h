// Whether starting a program left anything of it in this process: a child to reap, an open handle.
#pragma once

#include <cstdint>
#include <vector>

namespace nimbrel_test {

class ChildProcessWatch {
public:
    ChildProcessWatch();
    /// True when this process holds no more of the programs started since construction than it
    /// held before.
    bool left_nothing_behind() const;

private:
    /// Where the system counts handles: those open at construction.
    std::vector<uintptr_t> handles_before_;
};

} // namespace nimbrel_test
