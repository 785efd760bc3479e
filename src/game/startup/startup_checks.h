#pragma once
// What a scene must supply before its world may run: the configuration, the scene data with the
// hero and his clone template, the HUD. Each missing or unusable reference is one message naming
// the field, so a broken scene is refused when it loads instead of failing mid-level.
#include <string>
#include <utility>
#include <vector>

namespace client {

class CanvasView;
class SceneData;
struct Config;

class StartupChecks {
  public:
    void Add(std::string problem) { problems_.push_back(std::move(problem)); }
    std::vector<std::string> TakeProblems() { return std::move(problems_); }

  private:
    std::vector<std::string> problems_;
};

void CheckConfig(StartupChecks& checks, const Config* config);
void CheckSceneData(StartupChecks& checks, const SceneData* sceneData);
// With the tutorial on, the canvas must hold its popup and the popup its three pages.
void CheckCanvas(StartupChecks& checks, const CanvasView* canvas, bool tutorial);

}  // namespace client
