// The in-memory host running the add-in as the real host does: the add-in library loaded from its
// file, its run called at the start and its stop at the end, its controls clicked.
#pragma once

#include "platform/library.h"
#include "sim/SimApplication.h"

#include <filesystem>
#include <string>

inline constexpr const char* render_control_id = "nimBrel7RenderCommandOnQATCPP";
inline constexpr const char* export_control_id = "nimBrel7ExportCommandOnPanelCPP";
inline constexpr const char* live_update_control_id = "nimBrel7LiveUpdateCommandOnPanelCPP";

class AddinHost {
public:
    /// Installs an empty application, loads the add-in and runs it. Throws std::runtime_error when
    /// the library cannot be loaded, lacks one of its entry points, or refuses to start.
    explicit AddinHost(const std::filesystem::path& library);
    /// Stops the add-in and unloads it while the application is still installed.
    ~AddinHost();
    AddinHost(const AddinHost&) = delete;
    AddinHost& operator=(const AddinHost&) = delete;

    adsk::sim::SimApplication& application() { return *application_; }
    /// Fires the control's command events; whatever the command raises reaches the caller.
    void click(const std::string& control_id) { application_->user_interface_->click(control_id); }
    /// Stops the add-in, unloads it, then loads and runs it again on the same application, as the
    /// host's add-ins dialog does; what the add-in left in the host stays there.
    void restart();
    /// Stops the add-in and unloads it; the application stays. Harmless when unloaded.
    void unload();
    /// Loads the add-in and runs it, as the constructor does.
    void load();

private:
    using EntryPoint = bool (*)(const char*);

    adsk::sim::InstalledApplication application_;
    std::filesystem::path path_;
    platform::Library library_;
    EntryPoint stop_ = nullptr;
};
