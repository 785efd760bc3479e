#include "engine/scene/pose_feed.h"

#include "engine/core/internal/slab_pool.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
// Feeds are made with their animators, in the order a frame's walk publishes them.
using FeedPool = SlabPool<sizeof(PoseFeed), alignof(PoseFeed)>;
}  // namespace

void* PoseFeed::operator new(std::size_t size) {
    return FeedPool::Global().Take(size);
}
void PoseFeed::operator delete(void* p, std::size_t size) {
    FeedPool::Global().Give(p, size);
}

PoseFeed* PoseFeed::Create(std::size_t partCount) {
    return new PoseFeed(partCount);
}

void PoseFeed::Release() {
    if (--refs_ == 0) delete this;
}

void PoseFeed::Bind(std::size_t index, Transform* part, glm::vec3 restPosition, glm::quat restRotation) {
    Entry& e = entries_[index];
    e.part = part;
    e.restPosition = restPosition;
    e.restRotation = restRotation;
    if (!part) return;
    if (PoseFeed* other = part->feed_) {
        // Posed by two feeds: each writes it when it publishes, so the later one wins, as it would
        // without feeds. The part keeps its link to the first one only.
        other->MakeEager(other->entries_[part->feedIndex_]);
        MakeEager(e);
        return;
    }
    part->feed_ = this;
    part->feedIndex_ = static_cast<std::uint32_t>(index);
    part->feedStamp_ = stamp_;
    e.linked = true;
    Retain();
    for (int c = 0; c < part->childCount(); ++c)
        if (part->GetChild(c)->childCount() > 0) MakeEager(e);  // see Transform::AdoptChild
}

void PoseFeed::MakeEager(Entry& e) {
    if (e.eager) return;
    e.eager = true;
    ++eagerCount_;
}

void PoseFeed::DetachSource() {
    Fill();
    source_ = nullptr;
}

void PoseFeed::Publish() {
    ++stamp_;
    if (eagerCount_ == 0) return;
    Fill();
    for (const Entry& e : entries_) {
        if (!e.eager || !e.part) continue;
        if (e.linked) {
            e.part->TakeFeedPose();
        } else {
            e.part->SetLocalPosition(LocalPosition(e));
            e.part->SetLocalRotation(LocalRotation(e));
        }
    }
}

}  // namespace engine
