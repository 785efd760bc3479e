#pragma once
// A process-wide registry with one slot per type. Objects that must outlive a scene
// (the saved progress, the time-scale goal) are shared through it.
#include <memory>

namespace client {

template <typename T>
class Service {
public:
    // The slot's object; with createIfNotExists an empty slot first gets a new T made by its
    // parameterless constructor, which may be private if T befriends Service<T>.
    static T* Get(bool createIfNotExists = false) {
        if (!slot() && createIfNotExists) slot().reset(new T());
        return slot().get();
    }
    static void Set(std::unique_ptr<T> instance) { slot() = std::move(instance); }
    static bool IsRegistered() { return slot() != nullptr; }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> _instance;
        return _instance;
    }
};

}  // namespace client
