// The destination of an export: a scene file, or the process's standard output for "-".
#pragma once

#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api_file.h"

#include <cstdio>
#include <memory>
#include <string>

namespace qor {

class LightFileFactory final : public LightFactory {
public:
    /// Opens `path` (UTF-8; "-" is standard output) and creates the writer on it.
    /// Throws std::runtime_error "could not open file: \"PATH\"" when it cannot.
    explicit LightFileFactory(const std::string& path);
    /// Closes whatever is still open; never throws.
    ~LightFileFactory() override;
    LightFileFactory(const LightFileFactory&) = delete;
    LightFileFactory& operator=(const LightFileFactory&) = delete;

    qorScene_api* api() override;
    void write_header(qorSceneapi_oo& layer) override;
    /// Throws std::runtime_error "could not close file" when the file could not be written in
    /// full or not closed.
    void close() override;

private:
    /// Returns false on failure, after telling standard error why.
    bool release();

    std::unique_ptr<qorScene_api_file> writer_;
    std::FILE* file_ = nullptr;
};

} // namespace qor
