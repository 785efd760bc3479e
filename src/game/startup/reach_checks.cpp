#include "game/startup/reach_checks.h"

#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "engine/nav/nav_module.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/data/scene_data.h"
#include "game/views/player_view.h"

namespace client {
namespace {

// How far from a point the mesh is looked for: the agents' own reach onto the mesh.
constexpr glm::vec3 kOnMesh{2.0f, 4.0f, 2.0f};

// "(3.5, 12.0)": where on the ground, as a level designer places things.
std::string Ground(glm::vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void CheckReach(StartupChecks& checks, const engine::Scene& scene, const SceneData& sceneData,
                const engine::ProjectSettings& project) {
    if (!sceneData.playerView || !sceneData.botsParent) return;
    engine::NavBuildSettings settings;
    (void)engine::NavModule::ReadSettings(project, settings);  // its problems are the project's
    std::string why;
    const auto mesh = engine::NavModule::BuildSceneMesh(scene, settings, &why);
    if (!mesh) return checks.Add("the level has no navigation mesh (" + why + "), so the hero cannot walk");
    const glm::vec3 start = sceneData.playerView->transform()->position();
    if (!mesh->Nearest(start, kOnMesh))
        return checks.Add("the hero's start " + Ground(start) + " (" + sceneData.playerView->gameObject()->path() +
                          ") is off the navigation mesh, so he cannot walk");
    const engine::Transform& parent = *sceneData.botsParent;
    for (int i = 0; i < parent.childCount(); ++i) {
        const engine::GameObject& enemy = *parent.GetChild(i)->gameObject();
        if (!enemy.activeSelf()) continue;  // not one of the level's enemies until switched on
        const glm::vec3 at = enemy.transform()->position();
        const std::string who = "enemy " + enemy.path() + " at " + Ground(at);
        if (!mesh->Nearest(at, kOnMesh)) {
            checks.Add(who + " stands off the navigation mesh (none within 2 m), so the army cannot reach it");
            continue;
        }
        if (mesh->Reachable(start, at, kOnMesh)) continue;
        const std::vector<glm::vec3> way = mesh->Path(start, at, kOnMesh);
        const glm::vec3 nearest = way.empty() ? start : way.back();
        char gap[32];
        std::snprintf(gap, sizeof gap, "%.1f", static_cast<double>(GroundDistance(nearest, at)));
        checks.Add(who + " cannot be reached on the navigation mesh from the hero's start " + Ground(start) +
                   ": the nearest the hero can get is " + Ground(nearest) + ", " + gap + " m from it");
    }
}

}  // namespace client
