#pragma once
// Groups a frame's draw items by mesh and material into instanced batches. Items of one mesh end
// up next to each other in the instance buffer (mesh is the major key, shadow casters first), so the
// shadow pass draws one call per mesh while the lit pass draws one per mesh and material. The number
// of calls thus follows the number of distinct looks, not the number of characters.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

struct Batch {
    MeshId mesh = 0;
    std::uint16_t material = 0;
    bool castShadow = true;
    std::uint32_t first = 0;  // into Batcher::instances()
    std::uint32_t count = 0;
};

// A range of casters of one mesh, possibly of several materials.
struct ShadowBatch {
    MeshId mesh = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class Batcher {
  public:
    // Rebuilds batches and the instance buffer from the items; keeps storage between frames.
    void Build(std::span<const DrawItem> items);

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<ShadowBatch>& shadowBatches() const { return shadowBatches_; }
    const std::vector<glm::mat4>& instances() const { return instances_; }

  private:
    std::uint32_t BucketOf(std::uint32_t key);

    std::vector<Batch> batches_;
    std::vector<ShadowBatch> shadowBatches_;
    std::vector<glm::mat4> instances_;
    std::vector<std::uint32_t> itemBucket_;
    std::vector<std::uint32_t> bucketKey_, bucketCount_, bucketOrder_, bucketCursor_;
    // Open-addressing table from key to bucket; sized a power of two, cleared each frame.
    std::vector<std::uint32_t> table_;
};

}  // namespace engine
