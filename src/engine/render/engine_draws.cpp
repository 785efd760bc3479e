/*
 * Appends one frame's world and screen content to a draw list, converting fragments, particles and
 * navigation geometry on the way. Modules with their own draw structs fill reusable scratch
 * vectors first; the others write straight into the list. Collect never clears the list itself, so
 * whoever owns it has to empty it between frames.
 */
#include "engine/render/engine_draws.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/fx/fx_draw.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_module.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/health_bar.h"
#include "engine/ui/ui_module.h"

namespace engine {

struct EngineDrawScratch {
    std::vector<ParticleDraw> particles;
    std::vector<FragmentDraw> fragments;
    std::vector<glm::vec3> navTriangles, navPaths;
};

EngineDraws::EngineDraws() : scratch_(std::make_unique<EngineDrawScratch>()) {}
// Defined here because unique_ptr can only delete the scratch struct where its type is complete.
EngineDraws::~EngineDraws() = default;

void EngineDraws::Collect(DrawList& list, bool debugNav) {
    EngineDrawScratch& s = *scratch_;
    MeshRenderer::CollectAll(list.items);

    s.fragments.clear();
    MeshExplosion::CollectDraws(s.fragments);
    for (const FragmentDraw& f : s.fragments) {
        const MeshRenderer* r = f.source ? f.source->GetComponent<MeshRenderer>() : nullptr;
        if (!r || f.alpha <= 0.0f) continue;
        // The scene is drawn opaque, so a fading piece shrinks away about its centre instead.
        DrawItem item = r->ItemAt(f.world);
        // Read right to left: shrink in the piece's own space, place the piece, then apply the
        // item's world matrix. Alpha 0.25 leaves a quarter of the size on each axis, and alpha
        // above 1 does not enlarge.
        item.world = item.world * f.piece * glm::scale(glm::mat4(1.0f), glm::vec3(std::min(f.alpha, 1.0f)));
        list.items.push_back(item);
    }

    s.particles.clear();
    ParticleSystem::CollectDraws(s.particles);
    for (const ParticleDraw& p : s.particles)
        list.billboards.push_back({p.position, p.size, {p.color.r, p.color.g, p.color.b, p.color.a}});

    HealthBar::CollectDraws(list.bars);
    UiModule::BuildDrawList(list.ui);

    if (!debugNav) return;
    NavModule* nav = NavModule::Current();
    if (!nav) return;
    s.navTriangles.clear();
    s.navPaths.clear();
    nav->DebugGeometry(s.navTriangles, s.navPaths);
    // Lifted a little so the ground does not hide the mesh's edges.
    const glm::vec3 lift(0.0f, 0.04f, 0.0f);
    const glm::vec4 edge(0.1f, 0.8f, 1.0f, 0.8f), path(1.0f, 0.9f, 0.1f, 1.0f);
    // Each three points form one triangle; an incomplete tail is ignored, so 7 points give two
    // triangles.
    for (std::size_t i = 0; i + 2 < s.navTriangles.size(); i += 3) {
        const glm::vec3 a = s.navTriangles[i] + lift, b = s.navTriangles[i + 1] + lift,
                        c = s.navTriangles[i + 2] + lift;
        list.lines.push_back({a, b, edge});
        list.lines.push_back({b, c, edge});
        list.lines.push_back({c, a, edge});
    }
    // Points are read in pairs, raised 0.08 to stay above the mesh edges at 0.04.
    for (std::size_t i = 0; i + 1 < s.navPaths.size(); i += 2)
        list.lines.push_back({s.navPaths[i] + lift * 2.0f, s.navPaths[i + 1] + lift * 2.0f, path});
}

}  // namespace engine
