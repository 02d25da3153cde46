#include "scene/QorGroup.h"
#include "scene/LightGeometry.h"
#include "sceneapi/qorSceneapi_oo.h"

#include <algorithm>
#include <utility>

namespace qor {

QorGroup::QorGroup(std::string name) : name_(std::move(name)) {}

QorGroup::~QorGroup() = default;

void QorGroup::emit(qorSceneapi_oo& layer) {
    layer.begin_group(name_);
    if (flags_ != 0) {
        layer.flags(flags_);
    }
    if (has_transform_) {
        layer.transform(transform_.data());
    }
    for (const auto& node : nodes_) {
        node->emit(layer);
    }
    for (const auto& group : groups_) {
        group->emit(layer);
    }
    layer.end_group();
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
        for (const auto& node : group->nodes())
            if (auto* geometry = dynamic_cast<LightGeometry*>(node.get()))
                bytes += geometry->data_size();
        for (const auto& child : group->groups())
            if (auto* child_group = dynamic_cast<const QorGroup*>(child.get()))
                pending.push_back(child_group);
    }
    return bytes;
}

} // namespace qor
