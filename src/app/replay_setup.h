#pragma once
// What a run takes from the recording it plays: the recording must come from this content and this
// version of the game (else it is refused, unless --force), and the run gets the recording's seed,
// frames, screen and start scene, and a data folder of its own that starts from the recorded level,
// so that the player's own save is never read or written. The folder goes when the setup does.
//
//   ReplaySetup replay;
//   if (int status = replay.Apply(header, file, contentHash, options); status != 0) return status;
#include <optional>
#include <string>

#include "app/options.h"
#include "app/recording.h"

namespace app {

class ReplaySetup {
  public:
    ReplaySetup() = default;
    ~ReplaySetup();
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;

    // 0 when the run can play it (the options then carry what it needs), 1 with the reason printed
    // when it is refused or its data folder cannot be made.
    int Apply(const RecordingHeader& recording, const std::string& file, const std::string& contentHash,
              Options& options);

  private:
    std::string folder_;
};

// The level state of the player's save as the game will read it, without touching the file; nothing
// when there is no save or it cannot be used (the game then starts from fresh progress).
std::optional<client::LevelState> SavedLevel();

}  // namespace app
