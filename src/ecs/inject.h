#pragma once
// Injection of shared objects into system fields, by type.
//
//   ecs::Inject<SceneData> _sceneData{this};   // in a system; empty if nothing matched
//   systems.Inject(&sceneData);                // at start-up, before Init
//
// C++ has no reflection, so a field of type Base can only receive an injected Derived if
// Derived says so: specialise InjectBases for it,
//
//   template <> struct ecs::InjectBases<GameService> { using type = ecs::Bases<Service>; };
//
// and Inject(&gameService) registers it under GameService, Service and, in turn, the bases
// Service lists. The upcast is an ordinary static_cast made where both types are known, so it
// is right for multiple inheritance too. A field takes the object injected under exactly its
// type when there is one, otherwise the latest one injected that lists its type as a base.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "ecs/system.h"

namespace ecs {

template <class... B>
struct Bases {};

template <class T>
struct InjectBases {
    using type = Bases<>;
};

namespace detail {

std::string TypeName(const std::type_info& type);

class Injections {
  public:
    template <class T>
    void Add(T* object) {
        SetExact(typeid(T), object);
        AddBases(object, typename InjectBases<T>::type{});
    }

    template <class T>
    T* Find() const {
        for (const Entry& e : exact_)
            if (e.type == typeid(T)) return static_cast<T*>(e.object);
        for (auto it = viaBase_.rbegin(); it != viaBase_.rend(); ++it)
            if (it->type == typeid(T)) return static_cast<T*>(it->object);
        return nullptr;
    }

  private:
    struct Entry {
        std::type_index type;
        void* object;
    };

    void SetExact(std::type_index type, void* object) {
        for (Entry& e : exact_) {
            if (e.type == type) {
                e.object = object;
                return;
            }
        }
        exact_.push_back({type, object});
    }
    template <class T, class... B>
    void AddBases([[maybe_unused]] T* object, Bases<B...>) {
        static_assert((std::is_base_of_v<B, T> && ...), "InjectBases lists a type that is not a base");
        ((viaBase_.push_back({typeid(B), static_cast<void*>(static_cast<B*>(object))}),
          AddBases(static_cast<B*>(object), typename InjectBases<B>::type{})),
         ...);
    }

    std::vector<Entry> exact_;
    std::vector<Entry> viaBase_;
};

}  // namespace detail

// A system's field for an injected object: pointer-like, empty when nothing matched. Using an
// empty one through -> or * throws, naming the type, so a missing scene reference fails clearly.
template <class T>
class Inject {
    using Object = std::remove_const_t<T>;

  public:
    explicit Inject(System* owner) { owner->RegisterField(this, &Bind); }

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    static void Bind(void* self, const detail::InjectContext& ctx) {
        static_cast<Inject*>(self)->object_ = ctx.objects->template Find<Object>();
    }
    T* Checked() const {
        if (!object_)
            throw std::logic_error("ecs: injected field is empty: " + detail::TypeName(typeid(Object)));
        return object_;
    }

    T* object_ = nullptr;
};

}  // namespace ecs
