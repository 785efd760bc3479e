/*
 * Walks a scene's object tree and flattens it into map data: outlines with colour and height,
 * fighters, navigation triangles and bounds. Reader gathers everything that comes from single
 * objects; the later steps work on what it left. The navigation mesh needs the gathered statics,
 * the attack-fly points need the hero's and the enemies' positions, and the bounds need the
 * triangles, so they come last.
 */
#include "game/tools/level_map.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/data/scene_data.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"
#include "game/views/player_view.h"

namespace client {
namespace {

constexpr float kMargin = 3.0f;       // metres of map beyond the walkable ground
constexpr float kHugePlane = 120.0f;  // a plane wider than this is a backdrop, not the level's bounds

glm::vec2 Ground(glm::vec3 p) { return {p.x, p.z}; }

// Matches parts of names and minds the case: "Railing" has "Rail", "guardrail" does not.
bool NameHas(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Clamps each channel and applies a 1/2.2 gamma, so a linear 0.5 becomes about 0.73. Alpha is
// forced to 1, which draws see-through materials solid.
glm::vec4 Display(glm::vec4 linear) {
    for (int c = 0; c < 3; ++c) linear[c] = std::pow(std::clamp(linear[c], 0.0f, 1.0f), 1.0f / 2.2f);
    linear.w = 1.0f;
    return linear;
}

// The outline of a unit mesh under `m` seen from above, and the height of its top.
std::vector<glm::vec2> Footprint(engine::MeshKind mesh, const glm::mat4& m, float* top) {
    std::vector<glm::vec3> local;
    // These are all read as one 20-sided circle of radius 0.5 at local height 0.5; the matrix then
    // stretches it into the ellipse seen from above.
    const bool round = mesh == engine::MeshKind::Sphere || mesh == engine::MeshKind::Cylinder ||
                       mesh == engine::MeshKind::Capsule || mesh == engine::MeshKind::Cone;
    if (round) {
        constexpr int kSides = 20;
        for (int i = 0; i < kSides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSides;
            local.push_back({0.5f * std::cos(a), 0.5f, 0.5f * std::sin(a)});
        }
    } else {
        // Planes and quads lie in their object's ground plane; boxes stand on theirs.
        const float y = mesh == engine::MeshKind::Plane || mesh == engine::MeshKind::Quad ? 0.0f : 0.5f;
        // The corners go round the square in turn; in another order the outline would cross
        // itself.
        local = {{-0.5f, y, -0.5f}, {0.5f, y, -0.5f}, {0.5f, y, 0.5f}, {-0.5f, y, 0.5f}};
    }
    std::vector<glm::vec2> out;
    *top = -1e9f;
    for (const glm::vec3& p : local) {
        const glm::vec3 w = m * glm::vec4(p, 1.0f);
        out.push_back(Ground(w));
        *top = std::max(*top, w.y);
    }
    return out;
}

// Kinds by the words level files name their pieces with; anything else that blocks is an obstacle.
MapShapeKind BlockerKind(const std::string& name) {
    // Fence words are tried first, so "Wall Post" is a fence and not a wall.
    if (NameHas(name, {"Fence", "Post", "Rail", "Gate"})) return MapShapeKind::Fence;
    if (NameHas(name, {"Cliff", "Wall", "Mesa", "Boulder"})) return MapShapeKind::Wall;
    return MapShapeKind::Obstacle;
}

// What the walk over the objects gathers. The map is a reference filled in place, and the pointers
// are borrowed from the scene, so a Reader must not outlive either.
struct Reader {
    LevelMap& map;
    engine::LayerMask props;
    std::vector<engine::NavMeshStatic*> statics;
    std::vector<engine::NavMeshBuildSettings*> navSettings;
    std::vector<glm::vec2> walkable;  // corners of the walkable boxes: the map's bounds

    // Reads an object and then its children. An inactive object ends the walk for its whole
    // subtree, and so does a hero or an enemy, whose own meshes therefore never become shapes: the
    // drawing marks them with symbols instead.
    void Object(engine::GameObject& o, bool explodable) {
        if (!o.activeSelf()) return;
        if (auto* player = o.GetComponent<PlayerView>()) return Hero(o, *player);
        if (o.GetComponent<BotView>()) return Enemy(o);
        // A prop's parts are drawn as it: the layer is its root's.
        explodable = explodable || props.Contains(o.layer());
        // The three checks are independent: one object can give a drawn mesh, a navigation box and
        // build settings at once.
        for (const auto& b : o.behaviours()) {
            if (auto* r = dynamic_cast<engine::MeshRenderer*>(b.get()); r && r->enabled()) Mesh(o, *r, explodable);
            if (auto* s = dynamic_cast<engine::NavMeshStatic*>(b.get())) Static(o, *s);
            if (auto* s = dynamic_cast<engine::NavMeshBuildSettings*>(b.get())) navSettings.push_back(s);
        }
        const engine::Transform* t = o.transform();
        for (int i = 0; i < t->childCount(); ++i) Object(*t->GetChild(i)->gameObject(), explodable);
    }

    void Mesh(const engine::GameObject& o, const engine::MeshRenderer& r, bool explodable) {
        MapShape s;
        const glm::mat4 world = o.transform()->localToWorldMatrix();
        // Scaling the first three columns stretches the mesh along its own axes. The offset goes
        // through the unscaled world matrix, so size does not multiply it: with an identity world,
        // size 4 and offset 1 the middle lies at 1, not at 4.
        glm::mat4 m = world;
        m[0] *= r.size.x;
        m[1] *= r.size.y;
        m[2] *= r.size.z;
        m[3] = world * glm::vec4(r.offset, 1.0f);
        s.outline = Footprint(r.mesh, m, &s.top);
        const engine::Material* material = r.drawnMaterial();
        // Without a material the shape is a mid grey, 0.6 linear.
        s.color = Display(material ? material->color : glm::vec4(0.6f));
        const std::string materialName = material ? material->name : "";
        // Explodable is asked first, so a prop with a water material still counts as a prop.
        s.kind = explodable                         ? MapShapeKind::ExplodableProp
                 : materialName.starts_with("water") ? MapShapeKind::Water
                                                     : MapShapeKind::Surface;
        map.shapes.push_back(std::move(s));
    }

    void Static(engine::GameObject& o, engine::NavMeshStatic& s) {
        // Recorded before the size check, so that a static without a box of its own still takes
        // part in the navigation mesh.
        statics.push_back(&s);
        if (s.size == glm::vec3(0.0f)) return;  // shaped by its colliders, which its meshes show
        glm::mat4 m = o.transform()->localToWorldMatrix();
        // The centre must be placed before the columns are scaled, or the box's size would
        // multiply its offset from the object.
        m[3] = m * glm::vec4(s.center, 1.0f);
        m[0] *= s.size.x;
        m[1] *= s.size.y;
        m[2] *= s.size.z;
        MapShape shape;
        shape.outline = Footprint(engine::MeshKind::Box, m, &shape.top);
        // Walkable ground gives only its corners, for the bounds; what the player sees of it comes
        // from its meshes.
        if (s.walkable) {
            walkable.insert(walkable.end(), shape.outline.begin(), shape.outline.end());
            return;
        }
        shape.kind = BlockerKind(o.name());
        map.shapes.push_back(std::move(shape));
    }

    void Hero(const engine::GameObject& o, const PlayerView& view) {
        map.hasHero = true;
        map.hero = Ground(o.transform()->position());
        map.heroEye = EyeRadius(view.eyeArea);
        // The ring is optional; without it the list stays empty and no clone points are drawn.
        if (const engine::Transform* ring = view.cloneSpawnPoints)
            for (int i = 0; i < ring->childCount(); ++i) map.spawnRing.push_back(Ground(ring->GetChild(i)->position()));
    }

    void Enemy(const engine::GameObject& o) {
        const auto* character = o.GetComponent<CharacterView>();
        const auto* bot = o.GetComponent<BotView>();
        MapEnemy e;
        e.name = o.name();
        e.position = Ground(o.transform()->position());
        e.kind = KindOf(character, *bot);
        // A bot without a character view keeps an eye and a reach of 0, for which the drawing
        // leaves out the rings.
        if (character) {
            e.eye = EyeRadius(character->eyeAreaView);
            e.reach = character->attackDistance;
        }
        map.enemies.push_back(std::move(e));
    }

    // The sphere's radius in world metres: 5 under a scale of 2 gives 10. Only the x scale is
    // used, which takes the scale as uniform. No eye or no sphere collider gives 0.
    static float EyeRadius(const BotEyeAreaView* eye) {
        const auto* sphere = eye ? eye->GetComponent<engine::SphereCollider>() : nullptr;
        return sphere ? sphere->radius * eye->transform()->lossyScale().x : 0.0f;
    }
};

// The hero's launch points for a volley at a brute, as he stands at its reach on the side he comes
// from, facing it.
void PlaceAttackFlies(const engine::Scene& scene, LevelMap& map) {
    const PlayerView* hero = scene.FindObjectOfType<PlayerView>(true);
    const auto* view = hero ? hero->GetComponent<CharacterView>() : nullptr;
    if (!view || !view->attackFlyPoints) return;
    const engine::Transform* heroT = hero->transform();
    // Each brute gets its own set of points, since the hero's stand depends on where that brute is
    // and how far it reaches.
    for (MapEnemy& e : map.enemies) {
        if (e.kind != EnemyKind::Brute) continue;
        const glm::vec2 toHero = map.hero - e.position;
        // When hero and brute share a spot there is no direction to normalize, so the hero is put
        // on the brute's -z side.
        const glm::vec2 back = glm::length(toHero) > 1e-3f ? glm::normalize(toHero) : glm::vec2(0, -1);
        const glm::vec2 stand = e.position + back * std::max(e.reach, 1.0f);
        const glm::vec2 forward = -back, right{forward.y, -forward.x};
        for (int i = 0; i < view->attackFlyPoints->childCount(); ++i) {
            // The point in the hero's own frame (x right, z forward).
            const glm::vec3 local = heroT->InverseTransformPoint(view->attackFlyPoints->GetChild(i)->position());
            // For a brute at (0, 10) with reach 2 and a hero at (0, 0), the stand is (0, 8),
            // forward is (0, 1) and right is (1, 0); a point at local x 1, z 0.5 lands at (1,
            // 8.5).
            e.attackFlyPoints.push_back(stand + right * local.x + forward * local.z);
        }
    }
}

// Builds the mesh in a navigation module of its own that lives only for this call, and keeps its
// triangles without their height. If no mesh comes out, the map simply has no triangles.
void ReadNavMesh(Reader& reader, const engine::NavBuildSettings& settings) {
    if (reader.statics.empty()) return;
    engine::NavModule nav(settings);
    for (engine::NavMeshBuildSettings* s : reader.navSettings) nav.Add(*s);
    for (engine::NavMeshStatic* s : reader.statics) nav.Add(*s);
    std::vector<glm::vec3> triangles, lines;
    if (nav.mesh()) nav.DebugGeometry(triangles, lines);
    for (const glm::vec3& p : triangles) reader.map.navTriangles.push_back(Ground(p));
    // Everything added is taken out again before the local module is destroyed, the statics first
    // and then the settings.
    for (engine::NavMeshStatic* s : reader.statics) nav.Remove(*s);
    for (engine::NavMeshBuildSettings* s : reader.navSettings) nav.Remove(*s);
}

void FindBounds(const Reader& reader, LevelMap& map) {
    std::vector<glm::vec2> points = reader.walkable;
    for (const glm::vec2& p : map.navTriangles) points.push_back(p);
    if (map.hasHero) points.push_back(map.hero);
    for (const MapEnemy& e : map.enemies) points.push_back(e.position);
    // Drawn shapes count only when nothing else gives a point, so scenery around a playable level
    // does not shrink it on the map. Width is measured along x alone.
    if (points.empty())
        for (const MapShape& s : map.shapes) {
            const auto [lo, hi] = std::minmax_element(s.outline.begin(), s.outline.end(),
                                                      [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
            if (hi->x - lo->x < kHugePlane) points.insert(points.end(), s.outline.begin(), s.outline.end());
        }
    // Keeps front() below valid: an empty scene gets the origin and, with the margin, a map from
    // (-3, -3) to (3, 3).
    if (points.empty()) points.push_back(glm::vec2(0.0f));
    map.min = map.max = points.front();
    for (const glm::vec2& p : points) {
        map.min = glm::min(map.min, p);
        map.max = glm::max(map.max, p);
    }
    map.min -= kMargin;
    map.max += kMargin;
}

}  // namespace

LevelMap ReadLevelMap(const engine::Scene& scene, const engine::NavBuildSettings& nav) {
    LevelMap map;
    map.scene = scene.name();
    const SceneData* data = scene.FindObjectOfType<SceneData>(true);
    Reader reader{map, data ? data->propsLayer : engine::LayerMask{}, {}, {}, {}};
    for (engine::GameObject* root : scene.roots()) reader.Object(*root, false);
    // The drawing paints shapes in list order and relies on the lowest coming first. A stable sort
    // keeps pieces of equal height in the order of the walk, so the same scene gives the same
    // picture.
    std::stable_sort(map.shapes.begin(), map.shapes.end(),
                     [](const MapShape& a, const MapShape& b) { return a.top < b.top; });
    ReadNavMesh(reader, nav);
    PlaceAttackFlies(scene, map);
    FindBounds(reader, map);
    return map;
}

}  // namespace client
