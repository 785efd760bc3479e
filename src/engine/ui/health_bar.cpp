/*
 * Keeps a shared list of the enabled health bars, turns them toward a camera and copies them into
 * draw records. Enabling adds a bar to the list and disabling takes it out; FaceCameras and
 * CollectDraws both walk it. CollectDraws reads the rotation that FaceCamera sets, so facing has
 * to come first in a frame.
 */
#include "engine/ui/health_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

namespace engine {

namespace {
std::vector<HealthBar*>& Registry() {
    static std::vector<HealthBar*> bars;
    return bars;
}
}  // namespace

// References of a copy are set by whoever copies (templates re-resolve them).
HealthBar::HealthBar(const HealthBar& other)
    : Behaviour(other),
      cameraTransform(other.cameraTransform),
      barImage(other.barImage),
      size(other.size),
      backColor(other.backColor) {}

void HealthBar::Awake() {
    if (barImage == nullptr) barImage = GetComponent<Image>();
}

void HealthBar::OnEnable() {
    Registry().push_back(this);
}

void HealthBar::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void HealthBar::FaceCamera() {
    const Transform* cam = cameraTransform;
    if (cam == nullptr) {
        if (const Camera* main = Camera::main())
            cam = main->transform();
        else if (const CameraBrain* brain = CameraBrain::Main())
            cam = brain->transform();
    }
    // With no camera to be found the bar keeps the rotation it had.
    if (cam == nullptr) return;
    transform()->LookAt(cam->position());
}

void HealthBar::FaceCameras() {
    // Nothing called in this loop may enable or disable a bar, as that changes the vector being
    // walked.
    for (HealthBar* bar : Registry()) bar->FaceCamera();
}

void HealthBar::CollectDraws(std::vector<WorldBar>& out) {
    for (const HealthBar* bar : Registry()) {
        WorldBar d;
        const Transform* t = bar->transform();
        d.position = t->position();
        d.rotation = t->rotation();
        d.size = bar->size;
        d.backColor = ToVec4(bar->backColor);
        if (bar->barImage) {
            const float f = bar->barImage->fillAmount;
            // NaN is caught first because std::clamp would let it through; a fill amount of 1.3
            // becomes 1.
            d.fill = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
            d.fillColor = ToVec4(bar->barImage->color);
        }
        // A bar without an image is still added, with the fill and fill colour a new WorldBar
        // starts with.
        out.push_back(d);
    }
}

}  // namespace engine
