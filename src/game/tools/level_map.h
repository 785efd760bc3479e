#pragma once
// A level seen from above, read from a built scene: what `echo-army preview` draws. Ground-plane
// points are (x, z) in metres. Reading only looks at the scene's objects as they were built (no
// behaviour has woken up), so a scene that failed its game checks can still be read and drawn.
//
//   LevelMap map = ReadLevelMap(scene, navSettings);
//   PixelImage png = DrawLevelMap(map, 1024, problems);
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/render/image.h"
#include "game/tools/enemy_kind.h"

namespace engine {
class Scene;
}

namespace client {

// What a shape on the map stands for; the legend lists them in this order.
enum class MapShapeKind { Surface, Water, Fence, Wall, Obstacle, ExplodableProp };

struct MapShape {
    MapShapeKind kind = MapShapeKind::Surface;
    std::vector<glm::vec2> outline;  // a closed polygon on the ground plane
    glm::vec4 color{1.0f};           // the colour it is drawn in (display, not linear)
    float top = 0;                   // height of its top: higher shapes are drawn over lower ones
};


struct MapEnemy {
    EnemyKind kind = EnemyKind::Melee;
    glm::vec2 position{0.0f};
    float eye = 0;    // the radius of its eye, metres
    float reach = 0;  // its attack distance
    std::vector<glm::vec2> attackFlyPoints;  // a brute's: where the hero's finishing bolts start
    std::string name;
};

struct LevelMap {
    std::string scene;
    std::vector<MapShape> shapes;                 // sorted by top, lowest first
    std::vector<glm::vec2> navTriangles;          // three points a triangle
    bool hasHero = false;
    glm::vec2 hero{0.0f};
    float heroEye = 0;
    std::vector<glm::vec2> spawnRing;             // where his clones appear
    std::vector<MapEnemy> enemies;
    glm::vec2 min{0.0f}, max{0.0f};               // the part of the ground worth showing
};

// The map of a scene; its navigation mesh is built from the scene's NavMeshStatic objects with these
// settings (or the scene's own).
LevelMap ReadLevelMap(const engine::Scene& scene, const engine::NavBuildSettings& nav);

// The picture: the map `size` pixels wide with a scale bar, the legend under it, and then the
// problems (each one line) when there are any.
engine::PixelImage DrawLevelMap(const LevelMap& map, int size, const std::vector<std::string>& problems);

}  // namespace client
