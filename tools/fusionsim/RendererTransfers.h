// What the stand-in renderers of one state folder received, transfer by transfer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ReceivedTransfer {
    int64_t renderer_process_id = 0;
    /// Counts from 1 per renderer.
    int number = 0;
    /// The renderer's summary: attributes, load blocks, cameras, groups with flags and objects.
    std::string summary;
    /// The stream as the renderer received it.
    uint64_t bytes = 0;
};

/// "9 groups, 8 objects, 616 triangles, 41234 bytes" from the summary's totals and the stream's
/// size, with ", only groups" when no object came: the renderer keeps the bodies it holds.
std::string one_line_summary(const ReceivedTransfer& transfer);

/// Remembers which transfers it has reported, so each is reported once.
class TransferWatch {
public:
    /// Transfers already in the folder count as reported. An empty folder path watches nothing.
    explicit TransferWatch(std::filesystem::path state);

    /// The transfers completed since the last call, by renderer process id, oldest first. Renderers
    /// that have exited count too.
    std::vector<ReceivedTransfer> new_transfers();

private:
    std::map<int64_t, std::filesystem::path> renderer_folders() const;

    std::filesystem::path state_;
    std::map<int64_t, int> reported_;
};
