// "Render in Nimbrel 7": the active document sent over the live link to a running renderer.
#pragma once

#include "addin/FailureReport.h"
#include "importers/sceneapi/livelink/LiveLinkServices.h"
#include <Core/CoreAll.h>

#include <cstdint>
#include <string>

class CommandProgress;
class FusionExporter;
namespace qor {
class RepeatLinkFactory;
}

/// The "process identifier" text that opens every transfer, naming the host process by its id:
/// "Fusion 360, 0x1234" for 4660.
std::string client_identification(int64_t process_id);

/// What the render command shows when it fails for the reason given.
std::string render_failure_text(const std::string& reason);

/// Connects to the renderer that already holds the document's model set, or else to one with an
/// empty scene, starting one when none qualifies, and sends the client identification, the import
/// options, the active camera and the document's tree. Components unchanged since the last
/// confirmed transfer to that renderer's model set are sent without their bodies. A failed
/// connection, and a transfer the renderer did not confirm, is shown in a message box and leaves
/// the confirmed states as they were; other failures leave as exceptions (the host's error for a
/// missing object). The steps show in the host's progress dialog, whose cancel ends the command
/// quietly, with the connection closed and nothing counted as sent. The message box shows
/// `failure_text` of the reason. False when it showed a failure. Tests hand in fake services.
bool render_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  qor::LiveLinkServices& services = qor::installed_live_link(),
                  FailureText failure_text = render_failure_text);

/// As above over a factory the caller made and destroys; tests hand in one with fake services.
bool render_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  qor::RepeatLinkFactory& factory);

/// As above, showing the command's steps in `progress`, which the factory's services may also
/// keep responsive while they wait.
bool render_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  qor::RepeatLinkFactory& factory, CommandProgress& progress,
                  FailureText failure_text = render_failure_text);
