// Scene output read back whole, and the same with one formatting thread as with many.
#include "scene_output.h"

#include "support/TemporaryFile.h"

#include <gtest/gtest.h>

namespace nimbrel_test {

std::string scene_output_with(const std::function<void(qor::qorScene_api_file&)>& calls,
                              unsigned mode, unsigned threads) {
    return written_bytes([&](std::FILE* stream) {
        qor::qorScene_api_file writer(stream, false, threads);
        writer.set_mode(mode);
        calls(writer);
    });
}

std::string scene_output(const std::function<void(qor::qorScene_api_file&)>& calls, unsigned mode) {
    // calls runs three times in all, so it must not carry state from one run to the next.
    const std::string single = scene_output_with(calls, mode, 1);
    for (const unsigned threads : {2u, 16u}) {
        EXPECT_EQ(scene_output_with(calls, mode, threads), single)
            << "with " << threads << " formatting threads";
    }
    return single;
}

} // namespace nimbrel_test
