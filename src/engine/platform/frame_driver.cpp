#include "engine/platform/frame_driver.h"

#include "engine/platform/clock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#endif

namespace engine {

namespace {
int LoopFrames(std::function<bool()>& frame, std::function<int()>& done, double periodSeconds) {
    FramePacer pacer(periodSeconds);
    while (frame()) pacer.Wait();
    return done();
}
}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
struct Frames {
    std::function<bool()> frame;
    std::function<int()> done;
};

void OneFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    if (frames->frame()) return;
    emscripten_cancel_main_loop();
    const int status = frames->done();
    delete frames;
    emscripten_force_exit(status);
}
}  // namespace

int DriveFrames(std::function<bool()> frame, std::function<int()> done, double periodSeconds) {
    // Under node (tests, headless runs) there is no display to wait for: the frames run as on the
    // desktop, and main's status is the run's.
    if (EM_ASM_INT({ return typeof window == 'undefined' ? 1 : 0; }))
        return LoopFrames(frame, done, periodSeconds);
    auto frames = std::make_unique<Frames>(Frames{std::move(frame), std::move(done)});
    // 0 frames a second: the display's own rate. No simulated infinite loop: the caller returns.
    emscripten_set_main_loop_arg(OneFrame, frames.release(), 0, 0);
    return 0;
}
#else
int DriveFrames(std::function<bool()> frame, std::function<int()> done, double periodSeconds) {
    return LoopFrames(frame, done, periodSeconds);
}
#endif

}  // namespace engine
