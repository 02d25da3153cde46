// What an export of a document writes, counted on the host's side of the add-in.
#pragma once

#include "sim/SimDesign.h"

#include <cstdint>

struct ExportSummary {
    /// Component groups, one per visible visit, root components included.
    uint64_t components = 0;
    /// Visible bodies of those components.
    uint64_t bodies = 0;
    /// Triangles of their display meshes, or of the calculated mesh of a face the host has not
    /// drawn.
    uint64_t triangles = 0;
};

/// Every design of the document (flat patterns left out), walked as the export walks it: hidden
/// occurrences and hidden bodies contribute nothing.
ExportSummary summarize_export(const adsk::sim::SimDocument& document);
