// The host's active view as the scene camera "Active Camera".
#pragma once

class FusionExporter;

/// Emits the camera of the application's active viewport through the context's object layer, its
/// eye scaled by the context's length_scale. Emits nothing for a camera of type 0 or when the host
/// cannot form the view direction. Raises the host's error when the viewport, the camera or one of
/// its points or vectors is missing.
void convert_active_camera(FusionExporter& context);
