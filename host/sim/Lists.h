// Collections of the in-memory host: items by index, and by id for the interfaces that have it.
#pragma once

#include "sim/Object.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace adsk::sim {

/// Item is the concrete element; a null element stands for an object the host cannot give.
template <class Interface, class Item> class ListOf : public Object<Interface> {
public:
    using Returned = decltype(std::declval<const Interface&>().item(0));

    std::vector<core::Ptr<Item>> items;

    size_t count() const override { return items.size(); }
    Returned item(size_t index) const override {
        return index < items.size() ? Returned(items[index]) : Returned();
    }

    /// Appends a new item made from args and returns it.
    template <class... Args> core::Ptr<Item> append(Args&&... args) {
        items.push_back(make<Item>(std::forward<Args>(args)...));
        return items.back();
    }
};

/// Item has a public `id_` text.
template <class Interface, class Item> class IdListOf : public ListOf<Interface, Item> {
public:
    using typename ListOf<Interface, Item>::Returned;

    Returned itemById(const std::string& id) const override {
        for (const auto& item : this->items) {
            if (item && item->id_ == id) {
                return Returned(item);
            }
        }
        return Returned();
    }
};

} // namespace adsk::sim
