/*
 * Groups draw items by mesh, shadow casting and material so that each group's world transforms lie
 * side by side. Build counts items per key, sorts the keys, gives each a range of instances, then
 * copies the transforms into place.
 */
#include "engine/render/internal/batcher.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::uint32_t kEmpty = 0xffffffffu;

// Mesh in the high bits, then "does not cast" so casters of a mesh come first, then material.
std::uint32_t KeyOf(const DrawItem& item) {
    // Material takes bits 0 to 15, the flag bit 16 and mesh the rest: mesh 3, not casting,
    // material 5 gives 393216 + 65536 + 5 = 458757.
    return (static_cast<std::uint32_t>(item.mesh) << 17) | (item.castShadow ? 0u : 1u << 16) | item.material;
}

std::uint32_t Hash(std::uint32_t key) {
    return key * 0x9E3779B1u;
}

}  // namespace

std::uint32_t Batcher::BucketOf(std::uint32_t key) {
    const auto mask = static_cast<std::uint32_t>(table_.size() - 1);
    // Linear probing; the mask needs a power-of-two table, and the loop ends because Build leaves
    // empty slots.
    for (std::uint32_t slot = Hash(key) >> 20 & mask;; slot = (slot + 1) & mask) {
        std::uint32_t b = table_[slot];
        if (b == kEmpty) {
            b = static_cast<std::uint32_t>(bucketKey_.size());
            table_[slot] = b;
            bucketKey_.push_back(key);
            bucketCount_.push_back(0);
            return b;
        }
        if (bucketKey_[b] == key) return b;
    }
}

void Batcher::Build(std::span<const DrawItem> items) {
    batches_.clear();
    shadowBatches_.clear();
    bucketKey_.clear();
    bucketCount_.clear();
    // At most half full even if every item had a look of its own.
    std::size_t want = 64;
    while (want < items.size() * 2) want *= 2;
    if (table_.size() < want) table_.resize(want);
    std::fill(table_.begin(), table_.end(), kEmpty);

    itemBucket_.resize(items.size());
    std::uint32_t lastKey = kEmpty, lastBucket = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::uint32_t key = KeyOf(items[i]);
        // Runs of equal keys skip the table lookup.
        if (key != lastKey) {
            lastBucket = BucketOf(key);
            lastKey = key;
        }
        ++bucketCount_[lastBucket];
        itemBucket_[i] = lastBucket;
    }

    const std::size_t n = bucketKey_.size();
    bucketOrder_.resize(n);
    for (std::uint32_t b = 0; b < n; ++b) bucketOrder_[b] = b;
    std::sort(bucketOrder_.begin(), bucketOrder_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return bucketKey_[a] < bucketKey_[b]; });

    bucketCursor_.resize(n);
    std::uint32_t offset = 0;
    for (std::uint32_t b : bucketOrder_) {
        const std::uint32_t key = bucketKey_[b];
        Batch batch{static_cast<MeshId>(key >> 17), static_cast<std::uint16_t>(key & 0xffffu),
                    (key & (1u << 16)) == 0, offset, bucketCount_[b]};
        batches_.push_back(batch);
        if (batch.castShadow) {
            // Shadow batches ignore material: neighbouring casters of one mesh with 10 and 4
            // instances become one batch of 14.
            if (!shadowBatches_.empty() && shadowBatches_.back().mesh == batch.mesh &&
                shadowBatches_.back().first + shadowBatches_.back().count == offset)
                shadowBatches_.back().count += batch.count;
            else
                shadowBatches_.push_back({batch.mesh, offset, batch.count});
        }
        bucketCursor_[b] = offset;
        offset += bucketCount_[b];
    }

    instances_.resize(items.size());
    // Each cursor starts at its batch's offset and advances per copy, so items keep their input
    // order within a batch.
    for (std::size_t i = 0; i < items.size(); ++i)
        instances_[bucketCursor_[itemBucket_[i]]++] = items[i].world;
}

}  // namespace engine
