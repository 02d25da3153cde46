// The placement states of a model set, found and added by their path of names and indices.
#include "convert/PlacementStates.h"

#include <utility>

std::optional<PlacementStates::Place> PlacementStates::find(Place parent, std::string_view name,
                                                            uint32_t ordinal) const {
    // The key holds a view of the name; KeyOrder compares it with the stored strings, so a lookup
    // copies no string.
    auto found = index_.find(std::make_tuple(parent, name, ordinal));
    if (found == index_.end()) {
        return std::nullopt;
    }
    return found->second;
}

PlacementStates::Place PlacementStates::add(Place parent, std::string name, uint32_t ordinal,
                                            StatePtr state) {
    // A place is the index its state is about to take: the first is 0, the next 1. The size must
    // therefore be read before the push.
    const Place place = Place(states_.size());
    states_.push_back(std::move(state));
    index_.emplace(std::make_tuple(parent, std::move(name), ordinal), place);
    return place;
}

const ComponentState* PlacementStates::find_path(const std::vector<Step>& path) const {
    Place place = top;
    for (const Step& step : path) {
        std::optional<Place> child = find(place, step.name, step.ordinal);
        if (!child) {
            return nullptr;
        }
        place = *child;
    }
    // An empty path ends at top, which has no state; indexing states_ with UINT32_MAX would run
    // far out of range.
    return place == top ? nullptr : &state(place);
}

void PlacementStates::clear() {
    index_.clear();
    states_.clear();
    bodies_by_name.clear();
}
