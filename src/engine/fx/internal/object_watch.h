#pragma once
// A hidden behaviour that the effects put on the objects they hold on to (tween targets, owners of
// timed routines, exploded objects), so that deactivation and destruction reach them before any
// pointer dies. Not for data files.
#include "engine/scene/behaviour.h"

namespace engine {

class GameObject;

class ObjectWatch : public Behaviour {
  public:
    // The watch on the object, added if absent.
    static ObjectWatch& On(GameObject& object);

  protected:
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
