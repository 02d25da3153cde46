// The one order in which a scene build meets a design's components, for every walk that must
// meet them as it does.
#pragma once

#include <Core/CoreAll.h>
#include <Fusion/FusionAll.h>

/// Told of each component a walk meets.
class ComponentWalker {
public:
    /// A component placed at the walk's root (`occurrence` null) or by an occurrence of the
    /// component entered last and not yet left. `component` is null for a hidden occurrence: the
    /// walk does not read what it does not go into.
    virtual void enter(const adsk::core::Ptr<adsk::fusion::Component>& component,
                       const adsk::core::Ptr<adsk::fusion::Occurrence>& occurrence,
                       bool visible) = 0;
    /// After the subtree of what `enter` gave with this occurrence; a hidden one has none.
    virtual void leave(const adsk::core::Ptr<adsk::fusion::Occurrence>& occurrence) = 0;

protected:
    ~ComponentWalker() = default;
};

/// Enters `root`, then, when it is visible, depth first every component its occurrences place,
/// in their order, leaving each after its subtree. Reads occurrences, their visibility and the
/// components of the visible ones; a missing object raises the host interface's error. An
/// explicit stack, since assemblies can nest deeper than the host's main thread has stack for.
void walk_components(const adsk::core::Ptr<adsk::fusion::Component>& root, bool visible,
                     ComponentWalker& walker);
