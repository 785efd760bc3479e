#pragma once
// Places of one size handed out from slabs in the order they are asked for; a freed place is taken
// again first. For objects made by the thousand and walked in the order they were made (a crowd's
// animators): consecutive ones lie next to each other, so a walk reads memory mostly in a row.
// A class routes its operator new/delete here; any other size (a derived class) goes to the heap.
// One thread only, like the scene that makes and frees them.
//
//   void* T::operator new(std::size_t size) { return Pool().Take(size); }
//   void T::operator delete(void* p, std::size_t size) { Pool().Give(p, size); }
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

template <std::size_t kSlot, std::size_t kAlign = alignof(std::max_align_t), std::size_t kPerSlab = 128>
class SlabPool {
    static_assert(kSlot % kAlign == 0, "a slot keeps the next one aligned");

  public:
    // Never destroyed: an object freed by another static's destructor at exit still finds its pool.
    static SlabPool& Global() {
        static SlabPool* pool = new SlabPool;
        return *pool;
    }

    void* Take(std::size_t size) {
        if (size != kSlot) return ::operator new(size, std::align_val_t{kAlign});
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (used_ == kPerSlab) {
            slabs_.emplace_back(static_cast<std::byte*>(::operator new(kSlot * kPerSlab, std::align_val_t{kAlign})));
            used_ = 0;
        }
        return slabs_.back().get() + kSlot * used_++;
    }
    void Give(void* p, std::size_t size) {
        if (size != kSlot) return ::operator delete(p, std::align_val_t{kAlign});
        free_.push_back(p);
    }

  private:
    struct SlabFree {
        void operator()(std::byte* b) const { ::operator delete(b, std::align_val_t{kAlign}); }
    };
    std::vector<std::unique_ptr<std::byte, SlabFree>> slabs_;
    std::size_t used_ = kPerSlab;
    std::vector<void*> free_;
};

}  // namespace engine
