#pragma once
// --watch: when a file under the content folder changes (engine/platform/folder_watch.h, twice a
// second), the scene that is playing is built again as the game loads it, through the game's load
// checks (client::CheckGameScene), and, when it passes, loaded in its place: the hero back at his
// start, the save untouched. When it fails, its problems are logged and shown over the game, and
// the scene that was playing plays on until the files are mended.
//
//   ContentWatch watch(content, client::GameSceneBuilder(content));
//   watch.Attach(host.loop(), host.scenes());
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/folder_watch.h"
#include "engine/scene/content.h"
#include "engine/scene/scene_manager.h"

namespace app {

class ContentWatch {
  public:
    ContentWatch(engine::Content& content, engine::SceneManager::Builder build);
    ~ContentWatch();
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    // Looks at the files at the end of every frame, and shows the problems in every drawn frame.
    void Attach(engine::FrameLoop& loop, engine::SceneManager& scenes);
    // The problems of the last change that failed its checks; empty once a change passes.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void Look();

    engine::Content& content_;
    engine::SceneManager::Builder build_;
    engine::FolderWatch watch_;
    engine::SceneManager* scenes_ = nullptr;
    engine::Clock clock_;
    double seconds_ = 0;  // wall time since Attach
    std::vector<std::string> problems_;
    int drawSource_ = 0;
};

}  // namespace app
