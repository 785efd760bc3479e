#pragma once
// Local poses handed to a figure's parts by their animator, written into the parts' transforms when
// something reads them rather than when they are made. A crowd's animators pose thousands of parts a
// frame, and in a headless run nothing ever looks at most of them: a pose left in the feed costs no
// touch of the part.
//
//   PoseFeed* feed = PoseFeed::Create(partCount);       // the maker holds one reference
//   feed->Bind(i, part, part->localPosition(), part->localRotation());
//   ...each frame:
//   feed->SetPose(i, offset, rotation);                 // local pose = rest + offset, rest * rotation
//   feed->Publish();                                    // from now on a read of the part sees it
//   ...
//   feed->Release();
//
// A maker can leave even the making of the poses to the first read: it sets itself as the feed's
// source and publishes without SetPose; the first read after a Publish has it fill the poses in
// (FillPoses calls SetPose), once. It must then be able to fill in the poses of its last Publish
// until it detaches (DetachSource fills them in a last time if they are due).
//
// What a reader of the part sees is what an eager write at Publish would have left there:
// - any read of the transform (local or world pose, poseVersion) first takes a pose published since
//   it last took one, and so does any write, so that a pending pose never lands on a newer write;
// - a part's children take its pose too when they are read; a part with grandchildren (now or later)
//   is written at Publish instead;
// - a transform that two feeds pose is written at Publish by each, so the later publisher wins;
// - the last published pose stays readable after the maker is gone; a part that is destroyed leaves
//   its place in the feed empty.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

class PoseFeed {
  public:
    class Source {
      public:
        virtual void FillPoses(PoseFeed& feed) = 0;

      protected:
        ~Source() = default;
    };

    static PoseFeed* Create(std::size_t partCount);
    PoseFeed(const PoseFeed&) = delete;
    PoseFeed& operator=(const PoseFeed&) = delete;

    void Retain() { ++refs_; }
    void Release();

    // Part number `index` is `part`, at rest in the given local pose.
    void Bind(std::size_t index, Transform* part, glm::vec3 restPosition, glm::quat restRotation);
    void SetPose(std::size_t index, glm::vec3 offset, glm::quat rotation) {
        entries_[index].offset = offset;
        entries_[index].rotation = rotation;
    }
    void Publish();
    void SetSource(Source* source) { source_ = source; }
    void DetachSource();

    std::uint32_t stamp() const { return stamp_; }

  private:
    friend class Transform;
    struct Entry {
        Transform* part = nullptr;  // null while unbound and once the part is gone
        glm::vec3 restPosition{0};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 offset{0};
        glm::quat rotation{1, 0, 0, 0};
        bool linked = false;  // the part knows this feed (it takes poses from it, tells it when gone)
        bool eager = false;   // written at Publish
    };

    explicit PoseFeed(std::size_t partCount) : entries_(partCount) {}
    ~PoseFeed() = default;
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    void MakeEager(Entry& e);
    // Has the source fill in the poses of the last Publish, if it has not yet.
    void Fill() {
        if (!source_ || filled_ == stamp_) return;
        filled_ = stamp_;
        source_->FillPoses(*this);
    }
    // The pose of entry e as the part's local position and rotation.
    static glm::vec3 LocalPosition(const Entry& e) { return e.restPosition + e.offset; }
    static glm::quat LocalRotation(const Entry& e) { return e.restRotation * e.rotation; }

    std::vector<Entry> entries_;
    std::uint32_t stamp_ = 0;
    std::uint32_t filled_ = 0;  // the stamp whose poses the entries hold, with a source
    Source* source_ = nullptr;
    int refs_ = 1;
    int eagerCount_ = 0;
};

}  // namespace engine
