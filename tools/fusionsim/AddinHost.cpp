#include "AddinHost.h"

#include <stdexcept>

AddinHost::AddinHost(const std::filesystem::path& library)
    : library_(platform::Library::load(library.wstring())) {
    if (!library_)
        throw std::runtime_error("cannot load the add-in library " + library.string());
    auto run = reinterpret_cast<EntryPoint>(library_.symbol("run"));
    stop_ = reinterpret_cast<EntryPoint>(library_.symbol("stop"));
    if (!run || !stop_)
        throw std::runtime_error(library.string() + " does not export run and stop");
    // The real host passes a small JSON text; the add-in does not read it.
    if (!run("{\"IsApplicationStartup\":false}"))
        throw std::runtime_error("the add-in refused to start");
}

AddinHost::~AddinHost() {
    stop_("{\"IsApplicationStartup\":false}");
}
