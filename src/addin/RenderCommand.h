// "Render in Nimbrel 7": the active document sent over the live link to a running renderer.
#pragma once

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

/// Connects to the renderer that already holds the document's model set, or else to one with an
/// empty scene, starting one when none qualifies, and sends the client identification, the import
/// options, the active camera and the document's tree. Components unchanged since the last
/// confirmed transfer to that renderer's model set are sent without their bodies. A failed
/// connection is shown in a message box and leaves the confirmed states as they were; a transfer
/// the renderer did not confirm is shown too, and it, like any other end once connected (a cancel
/// in the host's progress dialog, which ends the command quietly, or the host's error for a
/// missing object, which leaves as an exception), drops what that renderer's model set was
/// confirmed to hold, so the next click sends everything. Tests hand in fake services.
void render_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  qor::LiveLinkServices& services = qor::installed_live_link());

/// What the render command shows when it fails for the reason given.
std::string render_failure_text(const std::string& reason);

/// As above over a factory the caller made and destroys; tests hand in one with fake services.
void render_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  qor::RepeatLinkFactory& factory);

/// As above, showing the command's steps in `progress`, which the factory's services may also
/// keep responsive while they wait.
void render_scene(FusionExporter& context, adsk::core::Ptr<adsk::core::Document> document,
                  qor::RepeatLinkFactory& factory, CommandProgress& progress);
