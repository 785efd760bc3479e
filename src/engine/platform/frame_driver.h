#pragma once
// Who calls the frames of a run. On the desktop a loop here calls them one after another, held to a
// frame period; in the browser the page calls one per display frame (requestAnimationFrame), because
// a page that loops never shows anything.
#include <functional>

namespace engine {

// Calls `frame` until it returns false, then returns `done()`. On the desktop this happens before
// DriveFrames returns, holding frames to `periodSeconds` (0: as fast as they come). In the browser it
// returns 0 at once and the frames go on after the caller has returned; whatever they use must
// outlive it (the closures own it). When they stop, the program ends with done()'s status.
int DriveFrames(std::function<bool()> frame, std::function<int()> done, double periodSeconds);

}  // namespace engine
