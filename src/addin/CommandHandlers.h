// The handlers the host calls when one of the add-in's commands is created or executed. No
// exception leaves a notify: a failure is shown in a message box with the command's failure text.
#pragma once

#include <Core/CoreAll.h>

/// Runs the render command on the active document.
class NBRenderCommandExecutedHandler final : public adsk::core::CommandEventHandler {
public:
    void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;
};

/// Runs the export command on the active document.
class NBExportCommandExecutedHandler final : public adsk::core::CommandEventHandler {
public:
    void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;
};

/// Attaches its executed handler to every command the host creates for the render controls. The
/// executed handler lives inside so that the host can be given a pointer to it.
class RenderCommandCreatedHandler final : public adsk::core::CommandCreatedEventHandler {
public:
    void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;

private:
    NBRenderCommandExecutedHandler executed_;
};

/// As RenderCommandCreatedHandler, for the export control.
class ExportCommandCreatedHandler final : public adsk::core::CommandCreatedEventHandler {
public:
    void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;

private:
    NBExportCommandExecutedHandler executed_;
};

/// Switches live update as the check box of the command's definition now shows.
class LiveUpdateCommandExecutedHandler final : public adsk::core::CommandEventHandler {
public:
    using Switch = void (*)(bool on);
    explicit LiveUpdateCommandExecutedHandler(Switch switch_to) : switch_to_(switch_to) {}
    void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;

private:
    Switch switch_to_;
};

/// Attaches its executed handler to every command the host creates for the live update check
/// box, which it does on each click.
class LiveUpdateCommandCreatedHandler final : public adsk::core::CommandCreatedEventHandler {
public:
    explicit LiveUpdateCommandCreatedHandler(LiveUpdateCommandExecutedHandler::Switch switch_to)
        : executed_(switch_to) {}
    void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;

private:
    LiveUpdateCommandExecutedHandler executed_;
};
