#pragma once
// The small service objects that carry game-wide state between systems. WorldStats, GameService
// and PlayerCameraService are made anew by every level scene; TimeService lives in the service
// registry for the whole run.

namespace engine {
struct Transposer;
}

namespace client {

// Per-level flags and counters; everything starts false or 0.
struct WorldStats {
    bool superBlowCmd = false;         // the super blow button was pressed
    int superBlowPoints = 0;           // charge, 0 to PlayerView::pointsForSuperBlow
    bool existsSuperBlow = false;      // the blow is charged
    bool beginFillBotCounter = false;  // starts the fill-and-release gathering; nothing raises it
    bool stopFillBotCounter = false;   // the hero stopped running
};

// The goal of the engine's time scale, shared by all level scenes of a run.
struct TimeService {
    float goalTimeScale = 0;
    float speedMoveScale = 0;  // time-scale units per unscaled second
};

struct GameService {
    bool isLockAttackForPlayerTeam = false;  // the hero's team starts no attacks while the joystick is held
};

struct PlayerCameraService {
    engine::Transposer* transposer = nullptr;  // follow-offset body of the hero's virtual camera
    float goalOffsetY = 0;                     // the height the offset moves towards
};

}  // namespace client
