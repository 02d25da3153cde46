#include "RendererTransfers.h"

#include "StubState.h"

#include <charconv>
#include <system_error>

namespace fs = std::filesystem;

TransferWatch::TransferWatch(fs::path state) : state_(std::move(state)) {
    for (const auto& [process_id, folder] : renderer_folders())
        reported_[process_id] = livestub::transfer_count(folder);
}

std::vector<ReceivedTransfer> TransferWatch::new_transfers() {
    std::vector<ReceivedTransfer> transfers;
    for (const auto& [process_id, folder] : renderer_folders()) {
        int& reported = reported_[process_id];
        const int count = livestub::transfer_count(folder);
        for (; reported < count; ++reported) {
            const int number = reported + 1;
            auto summary = livestub::read_file(livestub::transfer_summary_path(folder, number));
            transfers.push_back({process_id, number, summary.value_or("")});
        }
    }
    return transfers;
}

std::map<int64_t, fs::path> TransferWatch::renderer_folders() const {
    std::map<int64_t, fs::path> folders;
    std::error_code error;
    if (state_.empty() || !fs::is_directory(state_, error))
        return folders;
    for (const auto& entry : fs::directory_iterator(state_, error)) {
        if (!entry.is_directory(error))
            continue;
        const std::string name = entry.path().filename().string();
        const std::string_view prefix = "renderer-";
        if (name.rfind(prefix, 0) != 0)
            continue;
        int64_t process_id = 0;
        const char* end = name.data() + name.size();
        if (std::from_chars(name.data() + prefix.size(), end, process_id).ptr != end)
            continue;
        if (livestub::renderer_folder(state_, process_id) == entry.path())
            folders[process_id] = entry.path();
    }
    return folders;
}
