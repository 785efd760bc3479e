// A HUD, cameras and a health bar written as a scene file, as level designers write them.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/internal/camera_module.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/health_bar.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/screen_canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_emitter.h"
#include "engine/ui/ui_module.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Refs name objects by their path from the root, and the bar's barImage points to the Image on its
// own object. The canvas reference size equals the screen size set in SetUp, so layout values can
// be read as pixels.
constexpr const char* kHud = R"({"objects": [
  {"name": "Hero", "position": [1, 0, 2], "children": [
    {"name": "Bar", "position": [0, 2.2, 0], "behaviours": [
      {"type": "Image", "color": "#30d040", "fillAmount": 0.5},
      {"type": "HealthBar", "size": [1.2, 0.15], "barImage": {"ref": "Hero/Bar"}}]}]},
  {"name": "Main Camera", "behaviours": [{"type": "CameraBrain", "defaultBlend": 0.5}]},
  {"name": "cmPlayer", "behaviours": [{"type": "VirtualCamera", "priority": 10, "follow": {"ref": "Hero"},
                                        "lookAt": {"ref": "Hero"}, "followOffset": [0, 6, -5]}]},
  {"name": "HUD", "behaviours": [{"type": "Canvas", "referenceResolution": [1280, 720]}, {"type": "UiEmitter"}],
   "children": [
    {"name": "joystick", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.6], "sizeDelta": [0, 0]},
      {"type": "Joystick", "radius": 110}]},
    {"name": "super_blow", "behaviours": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-40, 40], "sizeDelta": [200, 200]},
      {"type": "Image", "sprite": "blow_locked", "fillMethod": "Vertical", "cornerRadius": 24},
      {"type": "Button", "interactable": false}]},
    {"name": "levelLabel", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
       "sizeDelta": [400, 60]},
      {"type": "Text", "text": "Level 0", "fontSize": 40, "align": "Center"}]}]}]})";

// Each test writes its own scene file, loads it through Content as a game would, and then checks
// the objects or the errors that came out.
struct UiSceneFile : ::testing::Test {
    BehaviourRegistry registry;
    fs::path root;

    void SetUp() override {
        // The loader finds each behaviour by its "type" name in this registry, so both modules
        // must be registered before a scene is built.
        UiModule::Register(registry);
        CameraModule::Register(registry);
        // The folder carries the test's name, so two tests of this fixture do not overwrite each
        // other's files.
        root = fs::path(::testing::TempDir()) /
               ("ui_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left files here; they must not mix with this test's
        // content.
        fs::remove_all(root);
        // Input is shared by the whole process, so it is reset both before and after each test.
        Input::Reset();
        Input::SetScreenSize({1280, 720});
    }
    void TearDown() override {
        fs::remove_all(root);
        Input::Reset();
    }
    void Write(const std::string& relative, const std::string& text) {
        const fs::path p = root / relative;
        // An output stream does not create folders, so "scenes" has to exist before the file is
        // opened.
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Build reads it.
        std::ofstream(p) << text;
    }
    // The name has no folder or extension: "hud" loads scenes/hud.json. Content ends with this
    // call, so the scene is used afterwards without it.
    bool Build(const std::string& name, Scene& scene, LoadErrors& errors) {
        Content content(root, &registry);
        scene.BeginBatch();
        // The result is held until the batch is closed, so a failed build also gets its EndBatch.
        const bool ok = content.BuildScene(name, scene, errors);
        scene.EndBatch();
        return ok;
    }
};

TEST_F(UiSceneFile, LoadsWidgetsCamerasAndBarsWithTheirFields) {
    Write("scenes/hud.json", kHud);
    Scene scene("hud", &registry);
    LoadErrors errors;
    ASSERT_TRUE(Build("hud", scene, errors)) << (errors.empty() ? "" : errors[0].ToString());

    auto* blow = scene.Find("HUD/super_blow")->GetComponent<Button>();
    ASSERT_NE(blow, nullptr);
    EXPECT_FALSE(blow->interactable);
    // The file gives the button no target image; it takes the Image on its own object.
    EXPECT_EQ(blow->targetImage()->sprite, "blow_locked");
    EXPECT_EQ(blow->targetImage()->fillMethod, FillMethod::Vertical);
    EXPECT_NE(scene.Find("HUD")->GetComponent<UiEmitter>(), nullptr);
    EXPECT_FLOAT_EQ(scene.Find("HUD/joystick")->GetComponent<Joystick>()->radius, 110.0f);

    EXPECT_EQ(UiModule::Click("super_blow"), ClickResult::Disabled);  // not charged yet
    UiDrawList list;
    UiModule::BuildDrawList(list);
    // The button's image and the level label. The joystick is not among the items, and the hero's
    // bar is not under the canvas.
    ASSERT_EQ(list.items.size(), 2u);
    // The anchor is the corner (1280, 0). With pivot (1, 0) and offset (-40, 40) the right edge is
    // at 1240, and the top is at 40 + 200 = 240, counted from the bottom.
    EXPECT_EQ(list.items[0].rect.max, glm::vec2(1240, 240));  // bottom-right corner, 40 px in
    EXPECT_EQ(list.items[1].text, "Level 0");

    auto* bar = scene.Find("Hero/Bar")->GetComponent<HealthBar>();
    EXPECT_EQ(bar->barImage, scene.Find("Hero/Bar")->GetComponent<Image>());
    // The camera is placed first because the bars turn towards where it stands.
    CameraModule::PlaceMainCamera();
    HealthBar::FaceCameras();
    // Hero (1, 0, 2) plus followOffset (0, 6, -5). The camera is there after one placement, even
    // with a default blend of 0.5.
    EXPECT_EQ(scene.Find("Main Camera")->transform()->position(), glm::vec3(1, 6, -3));
    std::vector<WorldBar> bars;
    HealthBar::CollectDraws(bars);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].fill, 0.5f);
    // The green byte of "#30d040" is 208, and 208 / 255 is about 0.816: the colour arrives without
    // a gamma conversion.
    EXPECT_NEAR(bars[0].fillColor.y, 0xd0 / 255.0f, 1e-3f);
    scene.Teardown();
}

TEST_F(UiSceneFile, BadUiFieldsNameTheFileAndThePlace) {
    Write("scenes/bad.json", R"({"objects": [{"name": "HUD", "behaviours": [{"type": "Canvas"}],
        "children": [{"name": "bar", "behaviours": [{"type": "RectTransform"},
                                                     {"type": "Image", "fillMethod": "Diagonal"}]}]}]})");
    Scene scene("bad", &registry);
    LoadErrors errors;
    EXPECT_FALSE(Build("bad", scene, errors));
    // This must stop the test, as errors[0] on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].ToString().find("bad.json"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[0].ToString().find("fillMethod"), std::string::npos) << errors[0].ToString();
    // The canvas and the RectTransform before the bad field are valid, yet a failed build leaves
    // none of their objects behind.
    EXPECT_EQ(scene.objectCount(), 0u);
    // The active canvases are listed outside the scene, so one left there would also show up in
    // later layouts.
    EXPECT_TRUE(ScreenCanvas::Active().empty());
}

}  // namespace
}  // namespace engine
