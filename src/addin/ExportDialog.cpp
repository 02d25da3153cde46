// The export dialog's check boxes, filled from the user's settings and read back as export options.
#include "addin/ExportDialog.h"

#include "addin/UserSettings.h"

using namespace adsk::core;

namespace {

// One table ties each remembered setting to a check box and to a member of ExportOptions. Both
// functions below walk it, one to create the boxes and the other to find them again by the same
// ids, so a new option needs only a new row.
struct ExportOptionBox {
    const BoolSetting& setting;
    const char* label;
    bool ExportOptions::*option;
};

// The setting's name is the check box's id.
const ExportOptionBox option_boxes[] = {
    {settings::define_repeated_parts_once, "Define repeated parts once",
     &ExportOptions::define_repeated_parts_once},
    {settings::check_texture_files, "Check texture files", &ExportOptions::check_texture_files},
};

Ptr<CommandInputs> inputs_of(const Ptr<Command>& command) {
    return command ? command->commandInputs() : nullptr;
}

} // namespace

void add_export_options(const Ptr<Command>& command) {
    Ptr<CommandInputs> inputs = inputs_of(command);
    if (!inputs) {
        return;
    }
    const UserSettings settings;
    for (const ExportOptionBox& box : option_boxes) {
        // The true asks the host for a check box; false would give a button.
        inputs->addBoolValueInput(box.setting.name, box.label, true, "",
                                  settings.value(box.setting));
    }
}

ExportOptions chosen_export_options(const Ptr<Command>& command) {
    Ptr<CommandInputs> inputs = inputs_of(command);
    UserSettings settings;
    ExportOptions options;
    bool changed = false;
    for (const ExportOptionBox& box : option_boxes) {
        bool value = settings.value(box.setting);
        // The conversion to BoolValueCommandInput yields null for an input of another type, which
        // then counts as missing.
        if (Ptr<BoolValueCommandInput> input =
                inputs ? inputs->itemById(box.setting.name) : nullptr) {
            value = input->value();
        }
        // Compared before set_value replaces the remembered value; an earlier box's difference is
        // kept when later boxes match.
        changed = changed || value != settings.value(box.setting);
        settings.set_value(box.setting, value);
        options.*box.option = value;
    }
    if (changed) {
        settings.save();
    }
    return options;
}
