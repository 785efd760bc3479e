// DrawLevelMap: the level seen from above as the player sees it in the game (forward up, so the
// ground's x runs from right to left), then a legend and the problems.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/pixel_canvas.h"
#include "game/tools/level_map.h"

namespace client {
namespace {

constexpr glm::vec4 kBackground{0.11f, 0.13f, 0.17f, 1.0f};
constexpr glm::vec4 kText{0.93f, 0.94f, 0.96f, 1.0f};
constexpr glm::vec4 kProblem{1.0f, 0.55f, 0.8f, 1.0f};
// Faint, because triangles cover most of a level; the legend multiplies the alpha by 4, to 0.64,
// so that its small swatch can be read.
constexpr glm::vec4 kNavFill{0.25f, 0.85f, 0.95f, 0.16f};
constexpr glm::vec4 kNavEdge{0.6f, 0.95f, 1.0f, 0.35f};
constexpr glm::vec4 kFence{0.95f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 kWall{0.32f, 0.3f, 0.33f, 0.85f};
constexpr glm::vec4 kObstacle{0.12f, 0.12f, 0.12f, 0.9f};
constexpr glm::vec4 kExplodable{1.0f, 0.35f, 0.1f, 1.0f};
constexpr glm::vec4 kHero{0.25f, 0.55f, 1.0f, 1.0f};
constexpr glm::vec4 kSpawn{0.55f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 kEye{1.0f, 0.9f, 0.35f, 0.55f};
constexpr glm::vec4 kReach{1.0f, 0.2f, 0.2f, 0.9f};
constexpr glm::vec4 kAttackFly{1.0f, 0.95f, 0.35f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

glm::vec4 KindColor(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Melee:
            return {0.9f, 0.2f, 0.18f, 1.0f};
        case EnemyKind::Ranged:
            return {1.0f, 0.55f, 0.1f, 1.0f};
        case EnemyKind::Homing:
            return {0.78f, 0.3f, 0.95f, 1.0f};
        case EnemyKind::Brute:
            return {0.55f, 0.05f, 0.05f, 1.0f};
    }
    return kWhite;
}

// A regular polygon: the symbol of an enemy kind (triangle, square, diamond, hexagon).
std::vector<glm::vec2> Symbol(EnemyKind kind, glm::vec2 c, float r) {
    int sides = 3;
    // A quarter turn back puts the first corner at the top, since y grows downwards in the
    // picture: the triangle points up.
    float turn = -1.5707963f;
    switch (kind) {
        case EnemyKind::Melee:
            break;
        case EnemyKind::Ranged:
            // An eighth of a turn sets the square on a flat side, while the homing one, with no
            // turn, stands on a corner. With r 10 the radius is 12 and the corners lie about 8.5
            // from the middle on both axes.
            sides = 4, turn = 0.7853982f, r *= 1.2f;
            break;
        case EnemyKind::Homing:
            sides = 4, turn = 0.0f, r *= 1.2f;
            break;
        case EnemyKind::Brute:
            sides = 6, turn = 0.0f, r *= 1.5f;
            break;
    }
    std::vector<glm::vec2> points;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

// Turns ground metres into picture pixels. Both axes are flipped, so the ground's max corner lands
// at (pad, pad): with max (10, 20), scale 4 and pad 30, the ground point (5, 10) goes to (50, 70).
// Lengths such as radii need only the scale.
struct Frame {
    glm::vec2 max{0.0f};
    float scale = 1, pad = 0;
    glm::vec2 operator()(glm::vec2 ground) const {
        return {pad + (max.x - ground.x) * scale, pad + (max.y - ground.y) * scale};
    }
};

void Outline(engine::PixelCanvas& canvas, const std::vector<glm::vec2>& points, float width, glm::vec4 color) {
    // The modulo joins the last point to the first and closes the outline; an empty list never
    // reaches it.
    for (std::size_t i = 0; i < points.size(); ++i)
        canvas.Line(points[i], points[(i + 1) % points.size()], width, color);
}

std::vector<glm::vec2> OnScreen(const Frame& f, const std::vector<glm::vec2>& ground) {
    std::vector<glm::vec2> out;
    for (const glm::vec2& p : ground) out.push_back(f(p));
    return out;
}

// Paints in three layers: surfaces and props, the navigation mesh over them, then whatever blocks
// the way. The second pass over the shapes keeps fences and walls from being tinted by the mesh.
// Within a pass the list's order, lowest top first, decides what covers what.
void DrawShapes(engine::PixelCanvas& canvas, const Frame& f, const LevelMap& map, float line) {
    for (const MapShape& s : map.shapes) {
        const std::vector<glm::vec2> points = OnScreen(f, s.outline);
        switch (s.kind) {
            case MapShapeKind::Surface:
            case MapShapeKind::Water:
                // A little darker than in the light, so that what stands on the ground shows.
                canvas.Polygon(points, s.color * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
                break;
            case MapShapeKind::ExplodableProp:
                canvas.Polygon(points, s.color * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
                Outline(canvas, points, line * 1.5f, kExplodable);
                break;
            default:
                break;  // what blocks the way is drawn over the mesh
        }
    }
    // Steps by whole triangles; the t + 2 test keeps the range below from running past the end.
    for (int t = 0; t + 2 < static_cast<int>(map.navTriangles.size()); t += 3) {
        const std::vector<glm::vec2> tri = OnScreen(f, {map.navTriangles.begin() + t, map.navTriangles.begin() + t + 3});
        canvas.Polygon(tri, kNavFill);
        Outline(canvas, tri, std::max(1.0f, line * 0.5f), kNavEdge);
    }
    for (const MapShape& s : map.shapes) {
        const std::vector<glm::vec2> points = OnScreen(f, s.outline);
        if (s.kind == MapShapeKind::Fence) {
            canvas.Polygon(points, kFence * glm::vec4(1, 1, 1, 0.6f));
            Outline(canvas, points, line, kFence);
        } else if (s.kind == MapShapeKind::Wall) {
            canvas.Polygon(points, kWall);
            Outline(canvas, points, line, kObstacle);
        } else if (s.kind == MapShapeKind::Obstacle) {
            // Only an outline, so the obstacle's own mesh, painted in the first pass, shows inside
            // it.
            Outline(canvas, points, line, kObstacle);
        }
    }
}

void DrawFighters(engine::PixelCanvas& canvas, const Frame& f, const LevelMap& map, float line) {
    // About half a metre on the ground, but at least 4 pixels: a scale of 20 gives 9, and a scale
    // of 5 would give 2.25 and is raised to 4.
    const float mark = std::max(4.0f, 0.45f * f.scale);
    // All the enemies' eye rings go down before the first symbol, so that one enemy's wide ring
    // does not cross another's mark.
    for (const MapEnemy& e : map.enemies) {
        if (e.eye > 0) canvas.Ring(f(e.position), e.eye * f.scale, std::max(1.0f, line * 0.6f), kEye);
    }
    for (const MapEnemy& e : map.enemies) {
        const glm::vec2 c = f(e.position);
        for (const glm::vec2& p : e.attackFlyPoints) {
            // The lines run to the enemy's middle and are drawn before its symbol, which covers
            // their ends.
            canvas.Line(f(p), c, std::max(1.0f, line * 0.5f), kAttackFly * glm::vec4(1, 1, 1, 0.6f));
            canvas.Circle(f(p), mark * 0.35f, kAttackFly);
        }
        if (e.reach > 0) canvas.Ring(c, e.reach * f.scale, line * 0.8f, kReach);
        const std::vector<glm::vec2> symbol = Symbol(e.kind, c, mark);
        canvas.Polygon(symbol, KindColor(e.kind));
        Outline(canvas, symbol, std::max(1.0f, line * 0.5f), kWhite);
    }
    if (!map.hasHero) return;
    const glm::vec2 hero = f(map.hero);
    if (map.heroEye > 0) canvas.Ring(hero, map.heroEye * f.scale, std::max(1.0f, line * 0.6f), kHero * glm::vec4(1, 1, 1, 0.6f));
    for (const glm::vec2& p : map.spawnRing) canvas.Circle(f(p), mark * 0.4f, kSpawn);
    // The white disc under the smaller blue one leaves a rim, which sets the hero off from any
    // ground. Both come after the spawn points and stay on top of them.
    canvas.Circle(hero, mark * 1.1f, kWhite);
    canvas.Circle(hero, mark * 0.85f, kHero);
}

// A bar of a round length near a sixth of the map's width, at its bottom left.
void DrawScaleBar(engine::PixelCanvas& canvas, const Frame& f, float mapHeight, float text) {
    // The wanted length in metres. A picture 1024 wide at 10 pixels a metre asks for about 17, and
    // the largest step not above it is 10, a bar of 100 pixels. When even 1 m is more than wanted,
    // the bar stays at 1 m.
    const float want = static_cast<float>(canvas.width()) / 6.0f / f.scale;
    float metres = 1;
    for (float step : {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f})
        if (step <= want) metres = step;
    const glm::vec2 start{f.pad, mapHeight - f.pad * 0.45f};
    const glm::vec2 end = start + glm::vec2(metres * f.scale, 0);
    // Room for the longest label there can be, so the plate behind the bar fits every step.
    const float label = engine::PixelCanvas::TextWidth("100 m", text);
    canvas.Rect(start - glm::vec2(text * 0.5f, text * 1.1f), end + glm::vec2(label + text, text * 0.5f),
                kBackground * glm::vec4(1, 1, 1, 0.75f));
    canvas.Rect(start - glm::vec2(0, text * 0.3f), end, kWhite);
    canvas.Text(std::to_string(static_cast<int>(metres)) + " m", end + glm::vec2(text * 0.5f, 0), text, kText);
}

// One entry of the legend. The special codes are negative because the enemy kinds count up from 0.
struct LegendEntry {
    const char* label;
    glm::vec4 color;
    int symbol;  // -1 swatch, -2 ring, -3 dot, else an EnemyKind
};

void DrawLegend(engine::PixelCanvas& canvas, float top, float text) {
    const LegendEntry entries[] = {
        {"navigation mesh", kNavFill * glm::vec4(1, 1, 1, 4), -1},
        {"fence", kFence, -1},
        {"wall / cliff", kWall, -1},
        {"obstacle", kObstacle, -1},
        {"explodable prop", kExplodable, -1},
        {"hero start", kHero, -3},
        {"clone spawn ring", kSpawn, -3},
        {"eye radius", kEye, -2},
        {"attack reach", kReach, -2},
        {"attack-fly points", kAttackFly, -3},
        {"melee", KindColor(EnemyKind::Melee), static_cast<int>(EnemyKind::Melee)},
        {"ranged", KindColor(EnemyKind::Ranged), static_cast<int>(EnemyKind::Ranged)},
        {"homing", KindColor(EnemyKind::Homing), static_cast<int>(EnemyKind::Homing)},
        {"brute", KindColor(EnemyKind::Brute), static_cast<int>(EnemyKind::Brute)},
    };
    // Fourteen entries in four columns take four rows, the number DrawLevelMap reserves room for.
    // A seventeenth entry, or fewer columns, needs that height changed too.
    constexpr int kColumns = 4;
    const float column = (static_cast<float>(canvas.width()) - 2 * text) / kColumns, row = text * 1.8f;
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
        const LegendEntry& e = entries[i];
        const glm::vec2 at{text + column * static_cast<float>(i % kColumns),
                           top + row * static_cast<float>(i / kColumns) + row * 0.5f};
        const glm::vec2 c = at + glm::vec2(text * 0.6f, 0);
        if (e.symbol == -1) {
            // A lighter square behind the swatch gives it an edge, without which the dark wall and
            // obstacle colours would sink into the background.
            canvas.Rect(c - text * 0.5f, c + text * 0.5f, kText * glm::vec4(1, 1, 1, 0.5f));
            canvas.Rect(c - text * 0.4f, c + text * 0.4f, e.color);
        }
        else if (e.symbol == -2)
            canvas.Ring(c, text * 0.45f, std::max(1.5f, text * 0.12f), e.color);
        else if (e.symbol == -3)
            canvas.Circle(c, text * 0.35f, e.color);
        else
            canvas.Polygon(Symbol(static_cast<EnemyKind>(e.symbol), c, text * 0.4f), e.color);
        canvas.Text(e.label, at + glm::vec2(text * 1.6f, text * 0.35f), text, kText);
    }
}

}  // namespace

// Lays out three bands from top to bottom: map, legend and problems. The canvas is made once at
// its full height, so the problems are wrapped and counted before anything is drawn. The map is
// painted first, then the bands below it are cleared and filled.
engine::PixelImage DrawLevelMap(const LevelMap& map, int size, const std::vector<std::string>& problems) {
    const float width = static_cast<float>(std::max(size, 64));
    const float text = std::max(9.0f, width / 64.0f), line = std::max(1.0f, width / 512.0f);
    // At least a metre each way, so the scale below never divides by zero.
    const glm::vec2 extent = glm::max(map.max - map.min, glm::vec2(1.0f));
    Frame f;
    f.pad = text * 2.5f;
    f.max = map.max;
    // As wide as asked; no taller than twice that, so a long level still fits a page.
    f.scale = std::min((width - 2 * f.pad) / extent.x, (2 * width - 2 * f.pad) / extent.y);
    // At 1024 wide the pad is 40. A level of 40 by 100 m could have 23.6 pixels a metre by its
    // width but only 19.68 by its height; the smaller wins, and the map comes out about 2048 high.
    const float mapHeight = std::ceil(extent.y * f.scale + 2 * f.pad);
    // Four rows at the row height DrawLegend uses, and one text height of air.
    const float legendHeight = text * 1.8f * 4 + text;
    std::vector<std::string> lines;
    if (!problems.empty()) {
        // The heading is the first line of the list, which is how the last loop knows to give it
        // the problem colour.
        lines.push_back(std::to_string(problems.size()) + (problems.size() == 1 ? " problem:" : " problems:"));
        for (const std::string& p : problems)
            for (std::string& l : engine::PixelCanvas::WrapText(p, width - 2 * text, text, "    "))
                lines.push_back(std::move(l));
    }
    const float problemsHeight = lines.empty() ? 0 : text * 1.5f * static_cast<float>(lines.size()) + text;
    engine::PixelCanvas canvas(static_cast<int>(width), static_cast<int>(mapHeight + legendHeight + problemsHeight),
                               kBackground);
    DrawShapes(canvas, f, map, line);
    DrawFighters(canvas, f, map, line);
    DrawScaleBar(canvas, f, mapHeight, text);
    // The title is measured first, so that its plate covers the name whatever its length; both lie
    // over the map.
    const float title = engine::PixelCanvas::TextWidth(map.scene, text * 1.3f);
    canvas.Rect({text * 0.5f, text * 0.4f}, {text * 1.5f + title, text * 2.2f}, kBackground * glm::vec4(1, 1, 1, 0.75f));
    canvas.Text(map.scene, {text, text * 1.7f}, text * 1.3f, kText);
    // A backdrop wider than the level stops at the map's edge.
    canvas.Rect({0, mapHeight}, {width, static_cast<float>(canvas.height())}, kBackground);
    canvas.Rect({0, mapHeight}, {width, mapHeight + 1}, kText * glm::vec4(1, 1, 1, 0.3f));
    DrawLegend(canvas, mapHeight + text * 0.5f, text);
    // The text position of the first problem line; the step of 1.5 text heights is the one
    // problemsHeight was counted with.
    float y = mapHeight + legendHeight + text * 1.2f;
    for (std::size_t i = 0; i < lines.size(); ++i, y += text * 1.5f)
        canvas.Text(lines[i], {text, y}, text, i == 0 ? kProblem : kText);
    return canvas.image();
}

}  // namespace client
