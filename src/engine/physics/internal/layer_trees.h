#pragma once
// One bounding-volume tree per layer for one kind of collider. A search names the layers it wants
// and walks only their trees, so colliders on layers the matrix keeps apart never meet, not even
// as tree nodes to step over: a clone's eye in the middle of the army looks at no clone's body.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <array>
#include <bit>
#include <cstdint>

#include "engine/core/layer_mask.h"

namespace engine {

class LayerTrees {
  public:
    LayerTrees() = default;
    LayerTrees(const LayerTrees&) = delete;
    LayerTrees& operator=(const LayerTrees&) = delete;

    // A leaf carries its collider's slot.
    btDbvtNode* Insert(int layer, const btDbvtVolume& volume, std::uint32_t slot);
    void Remove(int layer, btDbvtNode* leaf);
    // The leaf keeps its place while `volume` fits inside it; otherwise it takes `volume` grown
    // by `margin` and the call returns true.
    bool Update(int layer, btDbvtNode* leaf, btDbvtVolume& volume, float margin);
    // The leaf, with its volume, in another layer's tree (a new node).
    btDbvtNode* Move(btDbvtNode* leaf, int from, int to);

    // A leaf that outgrows its volume goes back in below its ancestor `levels` up instead of from
    // the root (negative: from the root). Cheaper and more local; the tree's shape gets rougher.
    void ReinsertFrom(int levels) {
        for (btDbvt& t : trees_) t.m_lkhd = levels;
    }

    // Layers with at least one leaf.
    std::uint32_t present() const { return present_; }

    // Every leaf of the given layers' trees that touches `volume`, layer by layer.
    void Collide(std::uint32_t layers, const btDbvtVolume& volume, btNodeStack& stack,
                 btDbvt::ICollide& out) const;
    // Every leaf of the given layers' trees the segment passes through; `from` and `to` differ.
    void RayTest(std::uint32_t layers, const btVector3& from, const btVector3& to, btNodeStack& stack,
                 btDbvt::ICollide& out) const;

    // Moving leaves degrade a tree; a few passes per step keep queries fast: one leaf in
    // `leavesPerPass` (and one more) a step.
    void Optimize(int leavesPerPass);

    static std::uint32_t Slot(const btDbvtNode* leaf) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(leaf->data));
    }

  private:
    // Calls f(tree) for each of the named layers that has leaves.
    template <class F>
    void ForEach(std::uint32_t layers, F&& f) const {
        for (std::uint32_t left = layers & present_; left != 0; left &= left - 1)
            f(trees_[std::countr_zero(left)]);
    }

    std::array<btDbvt, kLayerCount> trees_;
    std::uint32_t present_ = 0;
};

}  // namespace engine
