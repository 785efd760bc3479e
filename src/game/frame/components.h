#pragma once
// The component catalogue of the game: plain records that systems exchange through the world.
// Commands end in Cmd, events in Event, markers in Flag.

namespace client {

// A countdown on an entity; TimerCmdSystem lowers it and removes it when it runs out, so filters
// that exclude TimerCmd see the entity from then on. Start or restart one with AddTimerCmd.
struct TimerCmd {
    float time;
};

}  // namespace client
