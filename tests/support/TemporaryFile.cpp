// Scratch streams on files of their own, read back whole.
#include "support/TemporaryFile.h"

#include <stdexcept>

namespace nimbrel_test {

// Keeps one read-write stream on a file in a scratch folder of its own; bytes() flushes, measures
// and rereads that stream.
TemporaryFile::TemporaryFile()
    : folder_("nimbrel-stream"),
      stream_(std::fopen((folder_.path() / "stream").string().c_str(), "wb+")) {
    if (!stream_) {
        throw std::runtime_error("no temporary file");
    }
}

TemporaryFile::~TemporaryFile() {
    // Runs before folder_ is destroyed, so the file is closed by the time its folder is removed.
    std::fclose(stream_);
}

std::string TemporaryFile::bytes() const {
    std::fflush(stream_);
    std::fseek(stream_, 0, SEEK_END);
    std::string bytes(static_cast<size_t>(std::ftell(stream_)), '\0');
    std::rewind(stream_);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream_));
    // C asks for a reposition between reading and writing one stream.
    std::fseek(stream_, 0, SEEK_END);
    return bytes;
}

std::string written_bytes(const std::function<void(std::FILE*)>& write) {
    TemporaryFile file;
    write(file.stream());
    return file.bytes();
}

} // namespace nimbrel_test
