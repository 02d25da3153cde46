// "Export to Nimbrel .nbs": the active document written as a text scene file the user picks.
#pragma once

#include <Core/CoreAll.h>

#include <string>

class FusionExporter;

/// What the user chose in the export command's dialog; the initial values write the scene exactly
/// as without a dialog.
struct ExportOptions {
    /// Components placed more than once have their meshes written once, as object definitions
    /// ahead of the tree, and every placement refers to them; materials used by more than one
    /// object are written once too.
    bool define_repeated_parts_once = false;
    /// Every texture file the scene names is looked for; those missing are reported at the end,
    /// and the export still succeeds.
    bool check_texture_files = false;
};

/// Asks for a file in the host's dialog and writes the document's whole tree, with every
/// component's bodies and the import options, into it; a cancelled dialog changes nothing. The
/// steps show in the host's progress dialog, whose cancel ends the export quietly.
/// sent_states is the same afterwards as before, whatever happens. Failures leave as exceptions:
/// the host's error for a missing object, std::runtime_error when the file cannot be opened,
/// written or closed.
void export_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  const ExportOptions& options = {});

/// What the export command shows when it fails for the reason given.
std::string export_failure_text(const std::string& reason);
