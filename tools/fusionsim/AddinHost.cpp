// The add-in library loaded into the in-memory host, started, restarted and stopped as by the host.
#include "AddinHost.h"

#include <stdexcept>

namespace {

// The real host passes a small JSON text; the add-in does not read it.
constexpr const char* context = "{\"IsApplicationStartup\":false}";

} // namespace

AddinHost::AddinHost(const std::filesystem::path& library)
    : path_(std::filesystem::absolute(library)) {
    load();
}

AddinHost::~AddinHost() {
    if (stop_) {
        stop_(context);
    }
}

void AddinHost::restart() {
    unload();
    load();
}

void AddinHost::unload() {
    if (stop_) {
        stop_(context);
    }
    stop_ = nullptr;
    library_ = platform::Library();
}

void AddinHost::load() {
    platform::Result<platform::Library> loaded = platform::Library::load(path_.wstring());
    if (!loaded) {
        throw std::runtime_error("cannot load the add-in library: " + loaded.reason());
    }
    library_ = std::move(*loaded);
    auto run = reinterpret_cast<EntryPoint>(library_.symbol("run"));
    stop_ = reinterpret_cast<EntryPoint>(library_.symbol("stop"));
    if (!run || !stop_) {
        throw std::runtime_error(path_.string() + " does not export run and stop");
    }
    if (!run(context)) {
        throw std::runtime_error("the add-in refused to start");
    }
}
