// What a renderer holds of one model set, as the change detection knows it: the state of every
// component placement, and the state whose bodies were last sent under each component name.
#pragma once

#include "convert/ComponentState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

/// A renderer finds a group by its place: the parent's place, the group's name and its ordinal
/// among the parent's children of that name. Places form a tree kept flat, so that assemblies
/// nested deeper than a thread's stack are copied and freed without recursion.
class PlacementStates {
public:
    using Place = uint32_t;
    /// The document group, the parent of the root components' groups.
    static constexpr Place top = UINT32_MAX;
    using StatePtr = std::shared_ptr<const ComponentState>;

    /// One step down from a place: a child group's name and ordinal.
    struct Step {
        std::string name;
        uint32_t ordinal = 0;
    };

    /// The child place, or nothing when none was recorded there.
    std::optional<Place> find(Place parent, std::string_view name, uint32_t ordinal) const;
    /// Records a child place with the state of its visit; a place is recorded once per build.
    Place add(Place parent, std::string name, uint32_t ordinal, StatePtr state);
    const ComponentState& state(Place place) const { return *states_[place]; }
    const StatePtr& state_pointer(Place place) const { return states_[place]; }
    /// The state at the end of the path from the top; null when no place lies there.
    const ComponentState* find_path(const std::vector<Step>& path) const;

    using PlaceKey = std::tuple<Place, std::string, uint32_t>;
    /// Orders keys as (parent, name, ordinal), also against a key whose name is a view.
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return view(a) < view(b);
        }
        template <class Key>
        static std::tuple<Place, std::string_view, uint32_t> view(const Key& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        }
    };
    using Places = std::map<PlaceKey, Place, KeyOrder>;
    /// Each place recorded, by its parent, name and ordinal.
    const Places& places() const { return index_; }
    size_t size() const { return states_.size(); }
    bool empty() const { return states_.empty() && bodies_by_name.empty(); }
    void clear();

    /// Per component name, the state of the visit whose group last carried bodies under that name:
    /// what a renderer that keeps a name's bodies gives an unchanged group of that name.
    std::map<std::string, StatePtr> bodies_by_name;

private:
    Places index_;
    std::vector<StatePtr> states_;
};
