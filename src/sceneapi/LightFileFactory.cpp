#include "sceneapi/LightFileFactory.h"
#include "platform/files.h"
#include "platform/unicode.h"
#include "sceneapi/scene_file_stamps.h"

#include <stdexcept>

namespace qor {

LightFileFactory::LightFileFactory(const std::string& path) {
    file_ = path == "-" ? platform::take_stdout_as_stream()
                        : platform::open_file(platform::utf8_to_utf16(path), "wb+");
    if (!file_) {
        std::perror("opening file");
        throw std::runtime_error("could not open file: \"" + path + "\"");
    }
    writer_ = std::make_unique<qorScene_api_file>(file_, true);
}

LightFileFactory::~LightFileFactory() {
    release();
}

qorScene_api* LightFileFactory::api() {
    return writer_.get();
}

void LightFileFactory::write_header(qorSceneapi_oo&) {
    for (const char* line : scene_file_stamps::header_lines)
        writer_->raw_text(line);
}

void LightFileFactory::close() {
    if (!release()) {
        throw std::runtime_error("could not close file");
    }
}

bool LightFileFactory::release() {
    writer_.reset();
    if (!file_) {
        return true;
    }
    std::FILE* file = file_;
    file_ = nullptr;
    // A write that failed earlier (disk full, I/O error) leaves only the error flag behind; a
    // scene with a hole in it must not pass for a written file.
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return true;
    }
    std::perror("closing file");
    return false;
}

} // namespace qor
