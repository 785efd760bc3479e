#pragma once
// Draws a mesh at its object's transform while the object is active and the renderer enabled.
// The mesh is a built-in shape scaled by `size` and moved by `offset` under the transform, so a
// part's pivot (a shoulder) can sit away from its mesh's centre. Materials form the renderer's
// shared-materials array; the renderer draws slot `materialSlot`, of its own array or, when
// `sharedWith` is set, of that renderer's, so every part of a figure follows one array and swapping
// a slot there (the death look) recolours the whole figure.
//
//   {"type": "MeshRenderer", "mesh": "Capsule", "size": [0.16, 0.64, 0.16], "offset": [0, -0.28, 0],
//    "materials": ["team", "skin"], "materialSlot": 0}
//
//   auto mats = view.meshRenderer->sharedMaterials();   // a copy
//   mats[view.dieMaterialId] = view.dieMaterial;
//   view.meshRenderer->SetSharedMaterials(mats);
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/scene/behaviour.h"

namespace engine {

class MeshRenderer : public Behaviour {
  public:
    MeshKind mesh = MeshKind::Box;
    std::vector<const Material*> materials;
    int materialSlot = 0;
    MeshRenderer* sharedWith = nullptr;
    glm::vec3 offset{0.0f};
    glm::vec3 size{1.0f};
    bool castShadows = true;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    std::vector<const Material*> sharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<const Material*> array) { materials = std::move(array); }
    // What is drawn: the slot of the array in use, or the default grey when the slot is empty.
    const Material* drawnMaterial() const;
    MeshId meshId() const;
    // The draw of this renderer were its transform's local-to-world matrix `world`.
    DrawItem ItemAt(const glm::mat4& world) const;

    // Draws this renderer in plain glowing white for the next `seconds` of game time (a hit's flash);
    // only the look changes, so it is safe to call from anywhere.
    void Flash(float seconds);
    // Flashes every renderer on the object and below it.
    static void FlashAll(GameObject& root, float seconds);

    // Appends a draw for every enabled renderer on an active object.
    static void CollectAll(std::vector<DrawItem>& out);
    static std::size_t activeCount();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int listIndex_ = -1;
    double flashUntil_ = -1;
};

}  // namespace engine
