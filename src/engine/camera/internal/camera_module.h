#pragma once
// The cameras in the frame loop: in late update, after the behaviours' own LateUpdate and before the
// health bars turn to the camera, the main CameraBrain places the main camera; every drawn frame is
// then seen from the main view (MainView in camera.h).
//
//   CameraModule::Register(BehaviourRegistry::Global());
//   CameraModule cameras;  cameras.Attach(loop);
#include "engine/core/frame_loop.h"

namespace engine {

class BehaviourRegistry;

class CameraModule {
  public:
    static constexpr int kBrainOrder = 150;  // after behaviours' LateUpdate (0), before health bars (200)

    static void Register(BehaviourRegistry& registry);

    CameraModule() = default;
    ~CameraModule() { Detach(); }
    CameraModule(const CameraModule&) = delete;
    CameraModule& operator=(const CameraModule&) = delete;

    void Attach(FrameLoop& loop);
    void Detach();
    // The late-update work, for drivers without a FrameLoop.
    static void PlaceMainCamera();

  private:
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hook_ = 0;
    int drawSource_ = 0;
};

}  // namespace engine
