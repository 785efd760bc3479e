/*
 * Keeps a flat list of the enabled renderers and turns each into a draw item when a frame is
 * collected. OnEnable and OnDisable add and remove entries, and listIndex_ holds a renderer's own
 * place, or -1 when it is not listed.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Renderers that are enabled on active objects, so collecting a frame is a walk of a flat list.
std::vector<MeshRenderer*>& Active() {
    static std::vector<MeshRenderer*> list;
    return list;
}

const Material* FlashMaterial() {
    static const Material* flash = Materials::Define("hit_flash", {1, 1, 1, 1}, {0.85f, 0.85f, 0.8f});
    return flash;
}

}  // namespace

// listIndex_ and flashUntil_ are left at their defaults on purpose: a copied index would make the
// copy look listed, and disabling it would remove the original's entry.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      mesh(other.mesh),
      materials(other.materials),
      materialSlot(other.materialSlot),
      sharedWith(other.sharedWith),
      offset(other.offset),
      size(other.size),
      castShadows(other.castShadows) {}

void MeshRenderer::Flash(float seconds) {
    // The later end wins: a flash until 10.5 is not cut short by one of 0.1 seconds started at
    // 10.2.
    flashUntil_ = std::max(flashUntil_, Time::time() + seconds);
}

void MeshRenderer::FlashAll(GameObject& root, float seconds) {
    if (MeshRenderer* r = root.GetComponent<MeshRenderer>()) r->Flash(seconds);
    const Transform& t = *root.transform();
    for (int i = 0; i < t.childCount(); ++i) FlashAll(*t.GetChild(i)->gameObject(), seconds);
}

MeshRenderer::~MeshRenderer() {
    // Without this the list would keep a pointer to a destroyed renderer.
    if (listIndex_ >= 0) OnDisable();
}

void MeshRenderer::OnEnable() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(Active().size());
    Active().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (listIndex_ < 0) return;
    auto& list = Active();
    // The last entry fills the gap, so removal needs no search but changes the order: [A, B, C]
    // without A is [C, B], and C's index becomes 0. When this is the last entry it is moved onto
    // itself, so listIndex_ may be reset only afterwards.
    list[static_cast<std::size_t>(listIndex_)] = list.back();
    list[static_cast<std::size_t>(listIndex_)]->listIndex_ = listIndex_;
    list.pop_back();
    listIndex_ = -1;
}

const Material* MeshRenderer::drawnMaterial() const {
    // Only one step is followed: the other renderer's own `sharedWith` is ignored, and the slot
    // number is still this renderer's.
    const std::vector<const Material*>& array = sharedWith ? sharedWith->materials : materials;
    if (materialSlot >= 0 && materialSlot < static_cast<int>(array.size()) &&
        array[static_cast<std::size_t>(materialSlot)])
        return array[static_cast<std::size_t>(materialSlot)];
    return Materials::Default();
}

MeshId MeshRenderer::meshId() const {
    return Meshes::Builtin(mesh);
}

DrawItem MeshRenderer::ItemAt(const glm::mat4& world) const {
    // world * translate(offset) * scale(size), written out: the columns scale, the origin moves.
    DrawItem item;
    item.world[0] = world[0] * size.x;
    item.world[1] = world[1] * size.y;
    item.world[2] = world[2] * size.z;
    // The offset is not scaled by `size`, only by the object's own transform.
    item.world[3] = world * glm::vec4(offset, 1.0f);
    item.mesh = meshId();
    item.material = Time::time() < flashUntil_ ? FlashMaterial()->id : drawnMaterial()->id;
    item.castShadow = castShadows;
    return item;
}

void MeshRenderer::CollectAll(std::vector<DrawItem>& out) {
    for (MeshRenderer* r : Active()) out.push_back(r->ItemAt(r->transform()->localToWorldMatrix()));
}

std::size_t MeshRenderer::activeCount() {
    return Active().size();
}

}  // namespace engine
