// New transfers of the stand-in renderers found in their state folder, one line each.
#include "RendererTransfers.h"

#include "StubState.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

// Takes the current count of each folder as its baseline. A renderer that appears later has no
// entry yet.
TransferWatch::TransferWatch(fs::path state) : state_(std::move(state)) {
    for (const auto& [process_id, folder] : renderer_folders()) {
        reported_[process_id] = livestub::transfer_count(folder);
    }
}

std::vector<ReceivedTransfer> TransferWatch::new_transfers() {
    std::vector<ReceivedTransfer> transfers;
    for (const auto& [process_id, folder] : renderer_folders()) {
        // An unseen renderer starts at 0 here. The reference lets the loop advance the stored
        // count itself: with 2 reported and 4 counted, it returns transfers 3 and 4 and leaves 4.
        int& reported = reported_[process_id];
        const int count = livestub::transfer_count(folder);
        for (; reported < count; ++reported) {
            const int number = reported + 1;
            auto summary = livestub::read_file(livestub::transfer_summary_path(folder, number));
            std::error_code error;
            const auto bytes = fs::file_size(livestub::transfer_stream_path(folder, number), error);
            // An unreadable summary becomes empty text and an unreadable size 0; the transfer
            // still counts as reported and isn't tried again.
            transfers.push_back({process_id, number, summary.value_or(""), error ? 0 : bytes});
        }
    }
    return transfers;
}

std::map<int64_t, fs::path> TransferWatch::renderer_folders() const {
    std::map<int64_t, fs::path> folders;
    std::error_code error;
    if (state_.empty() || !fs::is_directory(state_, error)) {
        return folders;
    }
    for (const auto& entry : fs::directory_iterator(state_, error)) {
        if (!entry.is_directory(error)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        const std::string_view prefix = "renderer-";
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        int64_t process_id = 0;
        const char* end = name.data() + name.size();
        // The number must reach the end of the name, so "renderer-12x" is skipped.
        if (std::from_chars(name.data() + prefix.size(), end, process_id).ptr != end) {
            continue;
        }
        // The end pointer alone doesn't prove a valid number: an overflowing one also reaches the
        // end, with process_id still 0. Hence the path rebuilt from the id must match the entry.
        if (livestub::renderer_folder(state_, process_id) == entry.path()) {
            folders[process_id] = entry.path();
        }
    }
    return folders;
}

std::string one_line_summary(const ReceivedTransfer& transfer) {
    // The summary closes with "total groups G objects O triangles T".
    unsigned long long groups = 0, objects = 0, triangles = 0;
    std::istringstream lines(transfer.summary);
    for (std::string line; std::getline(lines, line);) {
        // Lines that don't begin with this text leave the counts untouched; without a totals line
        // they stay 0.
        std::sscanf(line.c_str(), "total groups %llu objects %llu triangles %llu", &groups,
                    &objects, &triangles);
    }
    // Four 20-digit numbers and 50 characters of fixed text fit.
    char text[160];
    std::snprintf(text, sizeof text, "%llu groups, %llu objects, %llu triangles, %llu bytes%s",
                  groups, objects, triangles, static_cast<unsigned long long>(transfer.bytes),
                  objects == 0 ? ", only groups" : "");
    return text;
}
