#pragma once
// The scene's mesh explosion: Explode(object) hides the object and throws its mesh parts apart as
// fragments (the object and each of its active descendants one piece; an object without children
// breaks into eight boxes of itself). Fragments fly outwards and up, tumble, fall under gravity, come
// to rest on the ground at the object's foot, and fade out. One per scene:
//
//   {"name": "Explosion", "components": [{"type": "MeshExplosion", "force": 4}]}
//   MeshExplosion::Instance()->Explode(*prop);
#include <cstdint>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/fx/internal/fx_draw.h"
#include "engine/scene/behaviour.h"

namespace engine {

class GameObject;

class MeshExplosion : public Behaviour {
  public:
    float force = 4;        // outward speed, metres per second
    float upward = 3;       // extra upward speed, metres per second
    float spin = 540;       // most tumbling, degrees per second
    float gravity = 1;      // multiples of 9.81 m/s2
    float lifetime = 2;     // seconds a fragment lasts
    float fadeTime = 0.6f;  // the last seconds of it, fading out

    MeshExplosion() = default;
    MeshExplosion(const MeshExplosion& other);
    ~MeshExplosion() override;

    // The explosion of the current scene (the first one enabled); nullptr when it has none.
    static MeshExplosion* Instance();

    // Hides the object and bursts it; an inactive object is left alone (false). `push` (metres per
    // second) is added to every fragment: a body thrown by a blow flies away from it.
    bool Explode(GameObject& object, glm::vec3 push = glm::vec3(0.0f));
    std::size_t fragmentCount() const { return fragments_.size(); }

    void Simulate(float dt);
    void AppendDraws(std::vector<FragmentDraw>& out) const;
    // Drops the fragments made from that object (it is going away).
    void Forget(const GameObject& source);

    static void ForgetEverywhere(const GameObject& source);
    static void SimulateAll(float dt);
    static void CollectDraws(std::vector<FragmentDraw>& out);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Fragment {
        const GameObject* source;
        glm::vec3 position, velocity, scale;
        glm::quat rotation;
        glm::vec3 spinAxis;
        float spinSpeed;  // radians per second
        glm::mat4 piece;
        float floor;
        float age;
    };
    void Add(const GameObject& source, glm::vec3 centre, float floor, const glm::mat4& piece,
             glm::vec3 pieceOffset, glm::vec3 push);

    std::vector<Fragment> fragments_;
    std::minstd_rand random_{12345};
};

}  // namespace engine
