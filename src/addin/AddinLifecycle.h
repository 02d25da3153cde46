// Starting and stopping the add-in: what the exported entry points do.
#pragma once

/// Takes the host's application and user interface and places the commands' controls. False when
/// the host lacks one of the objects registration needs.
bool start_addin();

/// Takes out the controls, command definitions and handlers that starting put into the host,
/// destroys the conversion context, lets go of the user interface and the application, and closes
/// the log file.
bool stop_addin();
