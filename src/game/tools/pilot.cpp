#include "game/tools/pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace client {
namespace {

constexpr float kSidestepAngle = 1.2f;  // radians, about 70 degrees

float Distance(glm::vec2 a, glm::vec2 b) {
    return glm::length(a - b);
}

glm::vec2 Unit(glm::vec2 v, glm::vec2 fallback) {
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : fallback;
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

const PilotEnemy* Nearest(const std::vector<PilotEnemy>& enemies, glm::vec2 from, bool fightingOnly = false) {
    const PilotEnemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const PilotEnemy& e : enemies)
        if (const float d = Distance(e.position, from); d < bestDistance && !(fightingOnly && e.waitsForFinish)) {
            best = &e;
            bestDistance = d;
        }
    return best;
}

// How far inside its sight an enemy that still fights has the hero (negative: outside); the one
// that sees him deepest, or null when none fights.
const PilotEnemy* DeepestThreat(const PilotSituation& s, float* depth) {
    const PilotEnemy* best = nullptr;
    *depth = -std::numeric_limits<float>::max();
    for (const PilotEnemy& e : s.enemies) {
        if (e.waitsForFinish) continue;
        if (const float d = e.sight - Distance(e.position, s.hero); d > *depth) {
            best = &e;
            *depth = d;
        }
    }
    return best;
}

// The closest any enemy is to the hero or to one of his clones.
float ClosestToArmy(const PilotSituation& s) {
    float closest = std::numeric_limits<float>::max();
    for (const PilotEnemy& e : s.enemies) {
        closest = std::min(closest, Distance(e.position, s.hero));
        for (glm::vec2 c : s.clones) closest = std::min(closest, Distance(e.position, c));
    }
    return closest;
}

PilotInput Hold(glm::vec2 dir) {
    PilotInput in;
    in.joystick = dir;
    return in;
}

}  // namespace

PilotInput Pilot::Decide(const PilotSituation& s, float dt) {
    // The army goes with the blow, so whoever falls while the hero strikes fell to it.
    const bool blowing = s.heroState == Player::State::SuperBlow && s.levelInPlay;
    if (blowing && !inBlow_) {
        ++blowStats_.blows;
        enemiesAtBlow_ = s.enemies.size();
    } else if (!blowing && inBlow_ && s.enemies.size() < enemiesAtBlow_) {
        blowStats_.kills += static_cast<int>(enemiesAtBlow_ - s.enemies.size());
    }
    inBlow_ = blowing;
    ranThisFrame_ = false;
    PilotInput in = DecideFrame(s, dt);
    if (!ranThisFrame_) {
        headwayFrom_ = s.hero;
        headwayTime_ = 0.0f;
    }
    // Decided on the ground; the hand pushes the stick as the screen shows the ground.
    if (in.joystick)
        in.joystick = glm::vec2(glm::dot(*in.joystick, s.stickRight), glm::dot(*in.joystick, s.stickUp));
    return in;
}

PilotInput Pilot::DecideFrame(const PilotSituation& s, float dt) {
    if (s.nextShown || s.retryShown) {
        PilotInput in;
        if (!screenTapped_) {
            in.click = s.nextShown ? "win.next" : "fail.try_again";
            // A player who lost goes in with a bigger army next time.
            retries_ = s.nextShown ? 0 : retries_ + 1;
        }
        screenTapped_ = true;
        mode_ = Mode::Gather;
        return in;
    }
    screenTapped_ = false;
    if (!s.levelInPlay || s.enemies.empty()) {
        mode_ = Mode::Gather;
        letThrough_ = 0;
        return {};
    }
    // The blow and the fly take no steering; a light touch gathers the next army meanwhile.
    if (s.heroState == Player::State::SuperBlow || s.heroState == Player::State::AttackFly) {
        mode_ = Mode::Gather;
        return Hold(lastHeld_ * tuning_.touch);
    }
    if (letThrough_ > 0) {
        --letThrough_;
        return LetThrough(s);
    }
    if (s.finishOffered) {
        PilotInput in = LetThrough(s);
        // Key O sends a standing hero into the fly; with a target on offer it is taken at once (the
        // key alone, without one, is an invalid transition, so it is pressed only here).
        in.pressAttackFlyKey = s.heroState == Player::State::Idle;
        return in;
    }
    if (s.superBlowReady && WorthABlow(s)) {
        PilotInput in = LetThrough(s);
        in.click = "super_blow";
        // The tap reaches the hero's control in the next pass.
        letThrough_ = 2;
        return in;
    }
    // A crowd close by is worth the army: the hero runs into it and strikes there.
    if (s.superBlowReady)
        if (const PilotEnemy* crowd = CrowdForBlow(s)) return Run(s, WayTo(s, crowd->position), dt);
    // The army is spent in a fight and the blow is charged: the hero carries it to the nearest enemy
    // rather than backing off (the blow keeps him from harm while it lasts).
    if (s.superBlowReady && s.clones.size() <= 1 && mode_ != Mode::Gather)
        if (const PilotEnemy* e = Nearest(s.enemies, s.hero, true)) return Run(s, WayTo(s, e->position), dt);
    return Steer(s, dt);
}

// The hands that let a request of this pass (an attack fly, a super blow) through the hero's control:
// running goes on running, standing stands with the control touched (so that he does not turn to
// shooting instead), shooting goes on with the control let go.
PilotInput Pilot::LetThrough(const PilotSituation& s) const {
    switch (s.heroState) {
        case Player::State::Move:
            return Hold(lastHeld_);
        case Player::State::Idle:
            return Hold(lastHeld_ * tuning_.touch);
        default:
            return {};
    }
}

bool Pilot::WorthABlow(const PilotSituation& s) const {
    int near = 0;
    for (const PilotEnemy& e : s.enemies)
        if (!e.waitsForFinish && Distance(e.position, s.hero) <= s.superBlowRadius) ++near;
    // The blow takes the army with it: worth it on a crowd, or when there is little army to lose.
    const bool armyWorthLess = static_cast<int>(s.clones.size()) <= near * tuning_.blowTrade;
    return (near >= tuning_.blowCrowd && armyWorthLess && !ShootersBeyondTheBlow(s, s.hero)) ||
           (near > 0 && s.clones.size() <= 1);
}

const PilotEnemy* Pilot::CrowdForBlow(const PilotSituation& s) const {
    const PilotEnemy* best = nullptr;
    int bestCount = 0;
    const float reach = s.superBlowRadius * 0.8f;
    for (const PilotEnemy& e : s.enemies) {
        if (e.waitsForFinish || e.ranged || Distance(e.position, s.hero) > s.heroSight * tuning_.blowChase) continue;
        int count = 0;
        for (const PilotEnemy& o : s.enemies)
            if (!o.waitsForFinish && Distance(o.position, e.position) <= reach) ++count;
        if (count > bestCount) {
            best = &e;
            bestCount = count;
        }
    }
    // Worth the run only when the crowd outweighs the army the blow takes with it.
    if (bestCount < tuning_.blowCrowd || static_cast<int>(s.clones.size()) > bestCount * tuning_.blowTrade)
        return nullptr;
    return ShootersBeyondTheBlow(s, best->position) ? nullptr : best;
}

// Shooters near by that a blow struck at `at` would not reach: they would pick off the hero whom
// the blow has left without an army.
bool Pilot::ShootersBeyondTheBlow(const PilotSituation& s, glm::vec2 at) const {
    for (const PilotEnemy& e : s.enemies)
        if (e.ranged && !e.waitsForFinish && Distance(e.position, at) > s.superBlowRadius &&
            Distance(e.position, at) <= e.sight + s.heroSight)
            return true;
    return false;
}

int Pilot::ArmyWanted(const PilotSituation& s, const PilotEnemy& target) const {
    if (target.waitsForFinish) return 0;
    float wanted = static_cast<float>(tuning_.baseClones);
    for (const PilotEnemy& e : s.enemies) {
        if (e.waitsForFinish || Distance(e.position, target.position) > tuning_.groupRadius) continue;
        wanted += static_cast<float>(e.needsFinish ? tuning_.clonesPerBrute
                                     : e.ranged    ? tuning_.clonesPerShooter
                                                   : tuning_.clonesPerEnemy);
    }
    // A hurt hero can take fewer hits: he brings more army. One who lost here brings more again.
    if (s.heroMaxHealth > 0)
        wanted *=
            1.0f + static_cast<float>(s.heroMaxHealth - s.heroHealth) / static_cast<float>(s.heroMaxHealth);
    wanted *= static_cast<float>(1 + retries_);
    return std::min(static_cast<int>(std::ceil(wanted)), s.cloneCap);
}

PilotInput Pilot::Steer(const PilotSituation& s, float dt) {
    const PilotEnemy& target = *Nearest(s.enemies, s.hero);
    float depth = 0.0f;
    const PilotEnemy* threat = DeepestThreat(s, &depth);
    switch (mode_) {
        case Mode::Fight:
            if (s.clones.empty() && threat && depth > 0.0f && s.heroHealth < s.heroMaxHealth) {
                mode_ = Mode::Retreat;
                break;
            }
            calm_ = ClosestToArmy(s) > tuning_.fightRadius ? calm_ + dt : 0.0f;
            stall_ = s.enemies.size() < enemiesLeft_ ? 0.0f : stall_ + dt;
            enemiesLeft_ = s.enemies.size();
            // Nothing close, or enemies near that nobody fights: move on or close in.
            if (calm_ > tuning_.fightCalm || stall_ > tuning_.fightStall) mode_ = Mode::Gather;
            return {};
        case Mode::Retreat:
            if (!threat || depth < -tuning_.standOff) mode_ = Mode::Gather;
            break;
        case Mode::Gather:
            break;
    }
    if (mode_ == Mode::Retreat)
        return Run(s, AvoidShooters(s, target, Unit(s.hero - threat->position, lastHeld_)), dt);
    return Gather(s, target, dt);
}

PilotInput Pilot::Gather(const PilotSituation& s, const PilotEnemy& target, float dt) {
    const float toTarget = Distance(s.hero, target.position);
    const glm::vec2 forward = Unit(target.position - s.hero, lastHeld_);
    // The way on the mesh is the pilot's dearest question: asked only where it is taken.
    const auto way = [&] { return WayTo(s, target.position); };
    if (static_cast<int>(s.clones.size()) >= ArmyWanted(s, target)) {
        if (toTarget <= s.heroSight - tuning_.engageMargin) {
            mode_ = Mode::Fight;
            calm_ = stall_ = 0.0f;
            enemiesLeft_ = s.enemies.size();
            return {};
        }
        return Run(s, AvoidShooters(s, target, way()), dt);
    }
    // Too few yet: keep out of sight of the enemies and let the army grow.
    float depth = 0.0f;
    const PilotEnemy* threat = DeepestThreat(s, &depth);
    if (threat && depth > -0.5f * tuning_.standOff)
        return Run(s, AvoidShooters(s, target, Unit(s.hero - threat->position, -forward)), dt);
    if (threat && depth > -1.5f * tuning_.standOff) {
        lastHeld_ = forward;
        return Hold(forward * tuning_.touch);
    }
    return Run(s, AvoidShooters(s, target, way()), dt);
}

// On foot around what stands between, when the level can tell the way; else straight.
glm::vec2 Pilot::WayTo(const PilotSituation& s, glm::vec2 point) const {
    const glm::vec2 straight = Unit(point - s.hero, lastHeld_);
    if (!s.wayTo) return straight;
    return s.wayTo(point).value_or(straight);
}

// Shooters the hero is not going for push his way aside while he is in their sight and the army
// is too small for them.
glm::vec2 Pilot::AvoidShooters(const PilotSituation& s, const PilotEnemy& target, glm::vec2 dir) const {
    glm::vec2 v = dir;
    for (const PilotEnemy& e : s.enemies) {
        if (!e.ranged || e.waitsForFinish || &e == &target) continue;
        if (static_cast<int>(s.clones.size()) >= ArmyWanted(s, e)) continue;
        const float reach = e.sight + tuning_.standOff;
        const float d = Distance(s.hero, e.position);
        if (d < reach) v += Unit(s.hero - e.position, dir) * (1.5f * (reach - d) / reach);
    }
    return Unit(v, dir);
}

// Runs along `dir`; when the hero makes little headway (a rock, a wall) he steps aside for a moment,
// to the other side each time.
PilotInput Pilot::Run(const PilotSituation& s, glm::vec2 dir, float dt) {
    ranThisFrame_ = true;
    if (sidestep_ > 0.0f) {
        sidestep_ -= dt;
        dir = Rotate(dir, sidestepSign_ * kSidestepAngle);
    } else if ((headwayTime_ += dt) >= tuning_.stuckTime) {
        if (Distance(s.hero, headwayFrom_) < tuning_.stuckDistance) {
            sidestep_ = tuning_.sidestepTime;
            sidestepSign_ = -sidestepSign_;
        }
        headwayTime_ = 0.0f;
        headwayFrom_ = s.hero;
    }
    lastHeld_ = dir;
    return Hold(dir);
}

}  // namespace client
