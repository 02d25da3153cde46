// The destination of an export: a scene file, or the process's standard output for "-".
#pragma once

#include "platform/result.h"
#include "sceneapi/LightFactory.h"
#include "sceneapi/qorScene_api_file.h"

#include <cstdio>
#include <memory>
#include <string>

namespace qor {

/// A file is written under a short temporary name in the folder of the file that the path's links
/// lead to, and takes that file's place when closed: a scene that is discarded leaves the old file
/// untouched, and a link stays a link. Devices are written in place, and so is a file whose folder
/// takes no new files; pipes are refused. Temporary files that a process which no longer runs
/// left in that folder are removed first.
class LightFileFactory final : public LightFactory {
public:
    /// Opens `path` (UTF-8; "-" is standard output) and creates the writer on it. Throws
    /// platform::ExplainedError "could not open file: \"PATH\"", explained by the system's reason,
    /// when it cannot.
    explicit LightFileFactory(const std::string& path);
    /// Closes whatever is still open, as `close` does; never throws.
    ~LightFileFactory() override;
    LightFileFactory(const LightFileFactory&) = delete;
    LightFileFactory& operator=(const LightFileFactory&) = delete;

    qorScene_api* api() override;
    void write_header(qorSceneapi_oo& layer) override;
    /// Throws platform::ExplainedError "could not close file", explained by the system's reason,
    /// when the file could not be written in full, closed or put in place.
    void close() override;
    /// Closes and deletes what was written so far; the destination stays as it was unless it is
    /// written in place. Never throws.
    void discard();

private:
    /// Opens the file, the temporary one or the destination itself, that the writer writes.
    platform::Status open_destination(const std::wstring& path);
    platform::Status open_temporary();
    /// Keeps an opened stream as the scene's file.
    platform::Status take(platform::Result<std::FILE*> opened);
    /// Tells standard error why it failed.
    platform::Status release(bool keep);

    std::unique_ptr<qorScene_api_file> writer_;
    std::FILE* file_ = nullptr;
    /// The file the scene is for, past any links; names the failures.
    std::wstring destination_;
    /// Where the scene is written until it replaces the destination; empty when in place.
    std::wstring temporary_;
};

} // namespace qor
