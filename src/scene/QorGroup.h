// The interior node of the scene tree: a named group with flags, an optional transform and
// children.
#pragma once

#include "sceneapi/LightNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qor {

/// Always written in place: `define` does nothing and `is_defined` is false. Leaf nodes are
/// written before child groups, whatever the order in which the two lists were filled.
class QorGroup final : public LightNode {
public:
    explicit QorGroup(std::string name);

    void emit(qorSceneapi_oo& layer) override;
    void define(qorSceneapi_oo& layer) override;
    bool is_defined() override;
    ~QorGroup() override;

    /// 0 writes no flags statement.
    void set_flags(uint32_t flags);
    /// Copies 16 values, column by column; from then on the group writes a transform statement,
    /// even for the identity.
    void set_matrix(const double* m);
    /// Appends to the leaf list; null is ignored.
    void add_child(std::shared_ptr<LightNode> node);
    /// Appends to the child group list; null is ignored.
    void add_group(std::shared_ptr<LightNode> group);
    /// Appends a new group to the child group list and returns it.
    std::shared_ptr<QorGroup> create_group(const std::string& name);

    const std::string& name() const { return name_; }
    uint32_t flags() const { return flags_; }
    bool has_transform() const { return has_transform_; }
    const std::array<double, 16>& matrix() const { return transform_; }
    const std::vector<std::shared_ptr<LightNode>>& nodes() const { return nodes_; }
    const std::vector<std::shared_ptr<LightNode>>& groups() const { return groups_; }

private:
    std::string name_;
    bool has_transform_ = false;
    std::array<double, 16> transform_ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t flags_ = 0;
    std::vector<std::shared_ptr<LightNode>> nodes_;
    std::vector<std::shared_ptr<LightNode>> groups_;
};

/// Bytes held by the arrays of the geometry in the group and every group below it.
uint64_t geometry_bytes(const QorGroup& root);

} // namespace qor
