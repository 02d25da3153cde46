// The destination of an export: a scene file, or the process's standard output for "-".
#pragma once

#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api_file.h"

#include <cstdio>
#include <memory>
#include <string>

namespace qor {

/// A file is written under a temporary name beside it and takes its place when closed, so that a
/// scene that is discarded leaves whatever file was there untouched. Devices, pipes and links are
/// written in place.
class LightFileFactory final : public LightFactory {
public:
    /// Opens `path` (UTF-8; "-" is standard output) and creates the writer on it.
    /// Throws std::runtime_error "could not open file: \"PATH\"" when it cannot.
    explicit LightFileFactory(const std::string& path);
    /// Closes whatever is still open, as `close` does; never throws.
    ~LightFileFactory() override;
    LightFileFactory(const LightFileFactory&) = delete;
    LightFileFactory& operator=(const LightFileFactory&) = delete;

    qorScene_api* api() override;
    void write_header(qorSceneapi_oo& layer) override;
    /// Throws std::runtime_error "could not close file" when the file could not be written in
    /// full or not closed.
    void close() override;
    /// Closes and deletes what was written so far; the destination stays as it was unless it is
    /// written in place. Never throws.
    void discard();

private:
    /// Returns false on failure, after telling standard error why.
    bool release(bool keep);

    std::unique_ptr<qorScene_api_file> writer_;
    std::FILE* file_ = nullptr;
    std::wstring destination_;
    /// Where the scene is written until it replaces the destination; empty when in place.
    std::wstring temporary_;
};

} // namespace qor
