// "Export to Nimbrel .nbs": the active document written as a text scene file the user picks.
#pragma once

#include <Core/CoreAll.h>

#include <string>

class FusionExporter;

/// Asks for a file in the host's dialog and writes the document's whole tree, with every
/// component's bodies and the import options, into it; a cancelled dialog changes nothing. The
/// steps show in the host's progress dialog, whose cancel ends the export quietly.
/// sent_states is the same afterwards as before, whatever happens. Failures leave as exceptions:
/// the host's error for a missing object, std::runtime_error when the file cannot be opened,
/// written or closed.
void export_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document);

/// What the export command shows when it fails for the reason given.
std::string export_failure_text(const std::string& reason);
