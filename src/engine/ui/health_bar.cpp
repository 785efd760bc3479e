#include "engine/ui/health_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/prefetch.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"

namespace engine {

namespace {
// In the order the bars were enabled; a bar that goes leaves a null place (a crowd's deaths would
// otherwise shift the whole list once each), closed before the list is next walked.
std::vector<HealthBar*>& Registry() {
    static std::vector<HealthBar*> bars;
    return bars;
}
bool g_gaps = false;

// The camera every bar without its own faces.
const Transform* MainCameraTransform() {
    if (const Camera* main = Camera::main()) return main->transform();
    if (const CameraBrain* brain = CameraBrain::Main()) return brain->transform();
    return nullptr;
}
}  // namespace

void HealthBar::CloseGaps() {
    if (!g_gaps) return;
    auto& r = Registry();
    std::erase(r, nullptr);
    for (std::size_t i = 0; i < r.size(); ++i) r[i]->listIndex_ = static_cast<int>(i);
    g_gaps = false;
}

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
    listIndex_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

void HealthBar::OnDisable() {
    if (listIndex_ < 0) return;
    Registry()[static_cast<std::size_t>(listIndex_)] = nullptr;
    listIndex_ = -1;
    g_gaps = true;
}

void HealthBar::FaceCamera() {
    const Transform* cam = cameraTransform ? cameraTransform : MainCameraTransform();
    if (cam == nullptr) return;
    transform()->LookAt(cam->position());
}

void HealthBar::FaceCameras() {
    CloseGaps();
    // Turning a bar moves no camera, so the main one's place holds for the whole walk.
    const Transform* mainCamera = MainCameraTransform();
    const glm::vec3 mainPosition = mainCamera ? mainCamera->position() : glm::vec3(0);
    const auto& bars = Registry();
    const std::size_t n = bars.size();
    // A bar, its transform and its character's transform lie apart on the heap; ask for each a few
    // bars ahead, once the one before it in that chain has come.
    constexpr std::size_t kBarAhead = 12, kTransformAhead = 8, kParentAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kBarAhead < n) Prefetch(bars[i + kBarAhead]);
        if (i + kTransformAhead < n) Prefetch(bars[i + kTransformAhead]->transform());
        if (i + kParentAhead < n)
            if (const Transform* parent = bars[i + kParentAhead]->transform()->parent()) Prefetch(parent);
        HealthBar* bar = bars[i];
        if (bar->cameraTransform)
            bar->FaceCamera();
        else if (mainCamera)
            bar->transform()->LookAt(mainPosition);
    }
}

void HealthBar::CollectDraws(std::vector<WorldBar>& out) {
    CloseGaps();
    for (const HealthBar* bar : Registry()) {
        WorldBar d;
        const Transform* t = bar->transform();
        d.position = t->position();
        d.rotation = t->rotation();
        d.size = bar->size;
        d.backColor = ToVec4(bar->backColor);
        if (bar->barImage) {
            const float f = bar->barImage->fillAmount;
            d.fill = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
            d.fillColor = ToVec4(bar->barImage->color);
        }
        out.push_back(d);
    }
}

}  // namespace engine
