// The export command's dialog: a check box per export option, each remembered for the user.
#pragma once

#include "addin/ExportCommand.h"

#include <Core/CoreAll.h>

/// Adds the option check boxes to the command's inputs, each showing the user's last choice, so
/// that the host shows the command's dialog before it runs. Nothing when the host gives no inputs.
void add_export_options(const adsk::core::Ptr<adsk::core::Command>& command);

/// What the dialog's check boxes chose, remembered as the user's settings when they changed. An
/// option whose check box is missing takes the remembered choice.
ExportOptions chosen_export_options(const adsk::core::Ptr<adsk::core::Command>& command);
