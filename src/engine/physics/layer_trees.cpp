/*
 * A bit mask runs beside the array of trees, and a layer's bit is set exactly while its tree has
 * leaves. Insert and Remove keep that true, Move goes through both, and the two searches walk the
 * trees of layers that are both asked for and present.
 */
#include "engine/physics/internal/layer_trees.h"

namespace engine {

btDbvtNode* LayerTrees::Insert(int layer, const btDbvtVolume& volume, std::uint32_t slot) {
    btDbvtNode* leaf =
        trees_[layer].insert(volume, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
    present_ |= 1u << layer;
    return leaf;
}

void LayerTrees::Remove(int layer, btDbvtNode* leaf) {
    trees_[layer].remove(leaf);
    if (trees_[layer].empty()) present_ &= ~(1u << layer);
}

bool LayerTrees::Update(int layer, btDbvtNode* leaf, btDbvtVolume& volume, float margin) {
    return trees_[layer].update(leaf, volume, margin);
}

btDbvtNode* LayerTrees::Move(btDbvtNode* leaf, int from, int to) {
    // Volume and slot are copied out first, because Remove takes the node away and the leaf can't
    // be read after it.
    const btDbvtVolume volume = leaf->volume;
    const std::uint32_t slot = Slot(leaf);
    Remove(from, leaf);
    return Insert(to, volume, slot);
}

void LayerTrees::Collide(std::uint32_t layers, const btDbvtVolume& volume, btNodeStack& stack,
                         btDbvt::ICollide& out) const {
    ForEach(layers, [&](const btDbvt& tree) { tree.collideTVNoStackAlloc(tree.m_root, volume, stack, out); });
}

void LayerTrees::RayTest(std::uint32_t layers, const btVector3& from, const btVector3& to, btNodeStack& stack,
                         btDbvt::ICollide& out) const {
    const btVector3 d = to - from;
    const btScalar length = d.length();
    const btVector3 dir = d / length;
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // An axis the segment doesn't move along would divide by zero. From (0,0,0) to (0,0,4) the
        // direction is (0,0,1) and the inverse (BT_LARGE_FLOAT, BT_LARGE_FLOAT, 1).
        inverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        signs[i] = inverse[i] < 0.0f;
    }
    const btVector3 zero(0, 0, 0);
    ForEach(layers, [&](const btDbvt& tree) {
        tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, zero, zero, stack, out);
    });
}

void LayerTrees::Optimize(int leavesPerPass) {
    for (std::uint32_t left = present_; left != 0; left &= left - 1) {
        btDbvt& tree = trees_[std::countr_zero(left)];
        // The 1 gives small trees a pass too: 100 leaves at 32 per pass make 1 + 3 = 4.
        // leavesPerPass must not be 0.
        tree.optimizeIncremental(1 + tree.m_leaves / leavesPerPass);
    }
}

}  // namespace engine
