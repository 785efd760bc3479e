/*
 * Breaks objects into fragments and moves them until their lifetime ends. Enabled explosions stand
 * in one shared list, in the order they were enabled, and the static methods walk it to simulate,
 * draw or forget for all of them. Explode records where each part stands, adds its fragments and
 * then hides the object. From there the fragments move on their own, keeping only a pointer to
 * their source for its mesh, so a destroyed source must reach ForgetEverywhere.
 */
#include "engine/fx/mesh_explosion.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/fx/internal/object_watch.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

std::vector<MeshExplosion*>& Instances() {
    static std::vector<MeshExplosion*> list;
    return list;
}

// Gathers the object and its active descendants, parents first. An inactive child is skipped with
// its whole subtree, so what was not visible does not fly out.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    Transform* t = o.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeSelf()) Collect(*child, out);
    }
}
}  // namespace

// Copies the settings only. Fragments in flight stay with the original, and the copy starts with a
// freshly seeded generator.
MeshExplosion::MeshExplosion(const MeshExplosion& other)
    : Behaviour(other),
      force(other.force),
      upward(other.upward),
      spin(other.spin),
      gravity(other.gravity),
      lifetime(other.lifetime),
      fadeTime(other.fadeTime) {}

MeshExplosion::~MeshExplosion() {
    std::erase(Instances(), this);
}

void MeshExplosion::OnEnable() {
    for (MeshExplosion* other : Instances())
        if (other->scene() == scene())
            Log::Warning("MeshExplosion| the scene has more than one; the first enabled serves");
    Instances().push_back(this);
}

void MeshExplosion::OnDisable() {
    std::erase(Instances(), this);
    fragments_.clear();
}

MeshExplosion* MeshExplosion::Instance() {
    Scene* current = Scene::Current();
    // Without a current scene, the first one enabled in any scene serves.
    for (MeshExplosion* e : Instances())
        if (!current || e->scene() == current) return e;
    return nullptr;
}

void MeshExplosion::Add(const GameObject& source, glm::vec3 centre, float floor, const glm::mat4& piece,
                        glm::vec3 pieceOffset, glm::vec3 push) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), sym(-1.0f, 1.0f);
    const Transform* t = source.transform();
    Fragment f;
    f.source = &source;
    f.rotation = t->rotation();
    f.scale = t->lossyScale();
    f.position = t->position() + f.rotation * (pieceOffset * f.scale);
    glm::vec3 out = f.position - centre;
    out.y = 0;
    float len = glm::length(out);
    // A part right at the centre, such as the exploded object itself, has no outward direction and
    // gets a random one; if that is also too short to normalize, +X stands in.
    out = len > 1e-4f ? out / len : glm::vec3(sym(random_), 0, sym(random_));
    if (glm::length(out) < 1e-4f) out = {1, 0, 0};
    out = glm::normalize(out);
    // Random shares keep the parts from moving as one: with force 4 and upward 3, 2.4 to 5.6 m/s
    // outwards and 1.5 to 4.5 m/s up, before the push.
    f.velocity =
        out * force * (0.6f + 0.8f * unit(random_)) + glm::vec3(0, upward * (0.5f + unit(random_)), 0) + push;
    glm::vec3 axis(sym(random_), sym(random_), sym(random_));
    f.spinAxis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    // Between 30% and 100% of `spin`: 162 to 540 degrees per second by default.
    f.spinSpeed = glm::radians(spin) * (0.3f + 0.7f * unit(random_));
    f.piece = piece;
    f.floor = floor;
    f.age = 0;
    fragments_.push_back(f);
}

bool MeshExplosion::Explode(GameObject& object, glm::vec3 push) {
    if (!object.activeInHierarchy()) return false;
    std::vector<GameObject*> parts;
    Collect(object, parts);
    const glm::vec3 centre = object.transform()->position();
    const float floor = centre.y;
    // Every part becomes the source of a fragment, so each needs a watch to have its fragments
    // dropped when it is destroyed.
    for (GameObject* part : parts) ObjectWatch::On(*part);
    if (parts.size() == 1) {
        // A single mesh breaks into its eight octants.
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the side on x, y and z: i = 5 gives (0.25, -0.25, 0.25).
            glm::vec3 c((i & 1) ? 0.25f : -0.25f, (i & 2) ? 0.25f : -0.25f, (i & 4) ? 0.25f : -0.25f);
            glm::mat4 piece = glm::scale(glm::translate(glm::mat4(1), c), glm::vec3(0.5f));
            Add(object, centre, floor, piece, c, push);
        }
    } else {
        for (GameObject* part : parts) Add(*part, centre, floor, glm::mat4(1), glm::vec3(0), push);
    }
    // Hiding comes last, after the parts' transforms are read. It also makes a second Explode on
    // the same object return false.
    object.SetActive(false);
    return true;
}

void MeshExplosion::Simulate(float dt) {
    // Written this way round so that NaN, too, becomes 0.
    if (!(dt >= 0)) dt = 0;
    for (Fragment& f : fragments_) {
        f.age += dt;
        // Speed changes before position, so a fragment already falls in its first step.
        f.velocity.y -= kGravity * gravity * dt;
        f.position += f.velocity * dt;
        if (f.position.y < f.floor) {  // land: bounce a little, slide to a stop, stop turning
            f.position.y = f.floor;
            // A landing at 3 m/s rebounds at 0.9 m/s. Each further contact takes away more speed
            // and spin, which brings the fragment to rest.
            f.velocity.y = std::abs(f.velocity.y) * 0.3f;
            f.velocity.x *= 0.6f;
            f.velocity.z *= 0.6f;
            f.spinSpeed *= 0.5f;
        }
        // Normalized every step, since rounding errors in the repeated products would otherwise
        // build up and distort the rotation.
        f.rotation = glm::normalize(glm::angleAxis(f.spinSpeed * dt, f.spinAxis) * f.rotation);
    }
    // `lifetime` is read live, so a change also applies to fragments already in flight.
    std::erase_if(fragments_, [this](const Fragment& f) { return f.age >= lifetime; });
}

void MeshExplosion::AppendDraws(std::vector<FragmentDraw>& out) const {
    for (const Fragment& f : fragments_) {
        float left = lifetime - f.age;
        // With the defaults, a fragment aged 1.7 s has 0.3 s left and an alpha of 0.5. A fadeTime
        // of 0 skips the division and keeps it whole to the end.
        float alpha = fadeTime > 0 ? std::clamp(left / fadeTime, 0.0f, 1.0f) : 1.0f;
        glm::mat4 world = glm::translate(glm::mat4(1), f.position) * glm::mat4_cast(f.rotation) *
                          glm::scale(glm::mat4(1), f.scale);
        out.push_back({f.source, world, f.piece, alpha});
    }
}

void MeshExplosion::Forget(const GameObject& source) {
    std::erase_if(fragments_, [&](const Fragment& f) { return f.source == &source; });
}

void MeshExplosion::ForgetEverywhere(const GameObject& source) {
    for (MeshExplosion* e : Instances()) e->Forget(source);
}

void MeshExplosion::SimulateAll(float dt) {
    for (MeshExplosion* e : Instances()) e->Simulate(dt);
}

void MeshExplosion::CollectDraws(std::vector<FragmentDraw>& out) {
    for (MeshExplosion* e : Instances()) e->AppendDraws(out);
}

}  // namespace engine
