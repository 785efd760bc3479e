#pragma once
// The autoplay pilot: looks at a level (PilotSituation) once a frame and answers with what a player's
// hands would do in that frame: hold the joystick in a direction or let go, tap a HUD button by its
// widget name, press a key. It never touches the world itself.
//
// How it plays: it gathers clones while it runs toward the nearest enemies (along the navigation
// mesh's way when the level tells it), waits out of their sight until the army is big enough for the
// group ahead (bigger when the hero is hurt, and again after a lost try), walks in and lets go so
// that the army fights, steers around shooters it is not going for, backs off to gather again when
// the army is gone, runs a charged super blow into a crowd near by and taps it there, keeps still
// for an attack fly that is on offer, and taps "win.next" or "fail.try_again" when the end screens
// show. The same situations give the same hands: a seeded run on a fixed step repeats itself.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "game/tools/pilot_situation.h"

namespace client {

struct PilotInput {
    std::optional<glm::vec2> joystick;  // held in this direction (x right, y up the screen); empty: let go
    std::string click;                  // a widget to tap this frame, or empty
    bool pressAttackFlyKey = false;     // key O
};

// The super blows the pilot's taps brought about, and the enemies that fell while the hero struck.
struct PilotBlowStats {
    int blows = 0;
    int kills = 0;
};

struct PilotTuning {
    float touch = 0.15f;         // a hold too small to run: the hero stands and gathers
    float standOff = 2.0f;       // metres kept outside an enemy's sight while the army grows
    float engageMargin = 0.0f;   // lets go this far inside the hero's sight of the target
    float groupRadius = 7.0f;    // enemies this close to the target fight beside it
    float fightRadius = 6.5f;    // the fight goes on while an enemy is this close to the army
    float fightCalm = 0.6f;      // seconds with nothing close before the army moves on
    float fightStall = 4.0f;     // seconds without a kill before the army closes in again
    float stuckTime = 1.0f;      // seconds of running with little headway ...
    float stuckDistance = 0.6f;  // ... less than this, and the pilot steps aside
    float sidestepTime = 0.8f;
    int clonesPerEnemy = 3;
    int clonesPerShooter = 5;
    int clonesPerBrute = 8;
    int baseClones = 2;
    int blowCrowd = 3;       // enemies in the blow's radius that make it worth it at once
    float blowChase = 1.5f;  // a crowd this many sights away is run into with a charged blow ...
    int blowTrade = 2;       // ... when the army is at most this many clones per enemy in it
};

class Pilot {
  public:
    enum class Mode { Gather, Fight, Retreat };

    explicit Pilot(PilotTuning tuning = {}) : tuning_(tuning) {}

    // One frame: `dt` is the frame's game time.
    PilotInput Decide(const PilotSituation& s, float dt);
    Mode mode() const { return mode_; }
    const PilotBlowStats& blowStats() const { return blowStats_; }

  private:
    PilotInput DecideFrame(const PilotSituation& s, float dt);
    PilotInput LetThrough(const PilotSituation& s) const;
    PilotInput Steer(const PilotSituation& s, float dt);
    PilotInput Gather(const PilotSituation& s, const PilotEnemy& target, float dt);
    glm::vec2 WayTo(const PilotSituation& s, glm::vec2 point) const;
    glm::vec2 AvoidShooters(const PilotSituation& s, const PilotEnemy& target, glm::vec2 dir) const;
    PilotInput Run(const PilotSituation& s, glm::vec2 dir, float dt);
    bool WorthABlow(const PilotSituation& s) const;
    // The enemy at the heart of the biggest crowd within reach that a blow would be worth, or null.
    const PilotEnemy* CrowdForBlow(const PilotSituation& s) const;
    bool ShootersBeyondTheBlow(const PilotSituation& s, glm::vec2 at) const;
    int ArmyWanted(const PilotSituation& s, const PilotEnemy& target) const;

    PilotTuning tuning_;
    Mode mode_ = Mode::Gather;
    float calm_ = 0.0f;   // seconds the fight has had nothing close
    float stall_ = 0.0f;  // seconds the fight has gone without a kill
    std::size_t enemiesLeft_ = 0;
    bool screenTapped_ = false;  // one tap per end screen: two "win.next" would skip a level
    int retries_ = 0;            // times in a row the level now played was lost
    int letThrough_ = 0;         // frames to keep still for a tapped super blow to be taken
    glm::vec2 lastHeld_{0.0f, 1.0f};
    glm::vec2 headwayFrom_{0.0f};
    float headwayTime_ = 0.0f;
    float sidestep_ = 0.0f;  // seconds of stepping aside left
    float sidestepSign_ = 1.0f;
    bool ranThisFrame_ = false;
    PilotBlowStats blowStats_;
    bool inBlow_ = false;
    std::size_t enemiesAtBlow_ = 0;
};

}  // namespace client
