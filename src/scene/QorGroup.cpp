// The group block: flags, transform, then leaf nodes before child groups.
#include "scene/QorGroup.h"
#include "scene/LightGeometry.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <algorithm>
#include <utility>

namespace qor {

QorGroup::QorGroup(std::string name) : name_(std::move(name)) {}

// Assemblies can nest deeper than a thread's stack allows, so neither writing nor freeing a tree
// goes down one call per level: the groups below are taken care of from an explicit stack.

QorGroup::~QorGroup() {
    std::vector<std::shared_ptr<LightNode>> pending = std::move(groups_);
    while (!pending.empty()) {
        std::shared_ptr<LightNode> node = std::move(pending.back());
        pending.pop_back();
        // Only a group that dies here hands its children over; a shared one keeps them.
        if (node.use_count() == 1) {
            if (auto* group = dynamic_cast<QorGroup*>(node.get())) {
                for (auto& child : group->groups_) {
                    pending.push_back(std::move(child));
                }
            }
        }
    }
}

void QorGroup::emit(qorSceneapi_oo& layer) {
    struct Open {
        QorGroup* group;
        size_t next_group;
    };
    std::vector<Open> open;
    auto begin = [&](QorGroup& group) {
        layer.begin_group(group.name_);
        if (group.flags_ != 0) {
            layer.flags(group.flags_);
        }
        if (group.has_transform_) {
            layer.transform(group.transform_.data());
        }
        for (const auto& node : group.nodes_) {
            node->emit(layer);
        }
        open.push_back({&group, 0});
    };
    begin(*this);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next_group == top.group->groups_.size()) {
            layer.end_group();
            open.pop_back();
            continue;
        }
        LightNode& child = *top.group->groups_[top.next_group++];
        if (auto* group = dynamic_cast<QorGroup*>(&child)) {
            begin(*group);
        } else {
            child.emit(layer);
        }
    }
}

void QorGroup::define(qorSceneapi_oo&) {}

bool QorGroup::is_defined() {
    return false;
}

void QorGroup::set_flags(uint32_t flags) {
    flags_ = flags;
}

void QorGroup::set_matrix(const double* m) {
    std::copy(m, m + transform_.size(), transform_.begin());
    has_transform_ = true;
}

void QorGroup::add_child(std::shared_ptr<LightNode> node) {
    if (node) {
        nodes_.push_back(std::move(node));
    }
}

void QorGroup::add_group(std::shared_ptr<LightNode> group) {
    if (group) {
        groups_.push_back(std::move(group));
    }
}

std::shared_ptr<QorGroup> QorGroup::create_group(const std::string& name) {
    auto group = std::make_shared<QorGroup>(name);
    groups_.push_back(group);
    return group;
}

uint64_t geometry_bytes(const QorGroup& root) {
    uint64_t bytes = 0;
    // An explicit stack: assemblies can nest deeper than a thread's stack allows.
    std::vector<const QorGroup*> pending{&root};
    while (!pending.empty()) {
        const QorGroup* group = pending.back();
        pending.pop_back();
        for (const auto& node : group->nodes()) {
            if (auto* geometry = dynamic_cast<LightGeometry*>(node.get())) {
                bytes += geometry->data_size();
            }
        }
        for (const auto& child : group->groups()) {
            if (auto* child_group = dynamic_cast<const QorGroup*>(child.get())) {
                pending.push_back(child_group);
            }
        }
    }
    return bytes;
}

} // namespace qor
