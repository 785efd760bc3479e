// Scene files and templates: fields and defaults, references by path, template instances with
// overrides, and the table of broken files that must fail whole with the file and place named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"

namespace {
namespace fs = std::filesystem;
using engine::Behaviour;
using engine::Content;
using engine::GameObject;
using engine::LoadErrors;
using engine::Scene;
using engine::Template;
using engine::Transform;

// These tests write small project, scene and template files into a temporary directory and read
// them back through Content, which uses the registry to turn JSON values into members of Eye and
// View. In most tests LoadProject runs before a scene is built, because layer names and execution
// order come from project.json. Good content is checked on the live objects of a Scene, and broken
// content by the text of the LoadErrors it leaves. The fixture's enemy template is the shared
// starting point for instances, overrides and references.
enum class Mood { Calm, Angry };

// Serves as the target of behaviour references. The counter lets a test tell an object that was
// built but never awoken from one that was.
class Eye : public Behaviour {
  public:
    float radius = 2;
    int awakeCalls = 0;

  protected:
    void Awake() override { ++awakeCalls; }
};

// Has a member for each kind of value the tests read from files. The defaults differ from the
// values the files set, so an assertion can tell a value that was read from one left alone: health
// is 5 here and 7 in the enemy template.
class View : public Behaviour {
  public:
    int health = 5;
    float speed = 1;
    float reach = 1;  // declares its range
    bool flag = false;
    std::string label = "none";
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    Mood mood = Mood::Calm;
    engine::LayerMask mask;
    Transform* point = nullptr;
    Eye* eye = nullptr;
    GameObject* target = nullptr;
    const Template* prefab = nullptr;
    std::vector<Transform*> points;
    std::vector<int> numbers;
    // Seen by Awake: references are in place before creation callbacks.
    bool eyeSetAtAwake = false;

  protected:
    // Awake copies the state of the reference at that moment. Looking at eye after the build could
    // not show whether it was set before or after the callback.
    void Awake() override { eyeSetAtAwake = eye != nullptr; }
};

// GoogleTest makes a new fixture object for each test, so every test starts with its own registry
// and its own directory. Content and Scene objects are locals of the test bodies and keep the
// address of the registry, which outlives them as a member of the fixture.
class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These are the spellings a file may use for a Mood, and the message for an unknown one
        // lists them in this order: Calm, Angry.
        registry.AddEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        registry.Add<Eye>("Eye").Field("radius", &Eye::radius);
        registry.Add<View>("View")
            .Field("health", &View::health)
            .Field("speed", &View::speed)
            .Field("reach", &View::reach, engine::Range(0.0f, 50.0f))
            .Field("flag", &View::flag)
            .Field("label", &View::label)
            .Field("offset", &View::offset)
            .Field("turn", &View::turn)
            .Field("tint", &View::tint)
            .Field("mood", &View::mood)
            .Field("mask", &View::mask)
            .Field("point", &View::point)
            .Field("eye", &View::eye)
            .Field("target", &View::target)
            .Field("prefab", &View::prefab)
            .Field("points", &View::points)
            .Field("numbers", &View::numbers);
        // The test's name is part of the directory, so tests of this fixture running at the same
        // time in separate processes do not overwrite each other's files.
        root = fs::path(::testing::TempDir()) /
               ("content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was stopped before TearDown leaves its files behind, and an old scene or
        // template would change what Validate finds.
        fs::remove_all(root);
        // The tests look for these numbers later: Explodable must become layer 13 on the built
        // objects, and Eye must end up with execution order -5 in the registry.
        Write("project.json",
              R"({"layers": {"0": "Default", "13": "Explodable"}, "executionOrder": {"Eye": -5}})");
        // References inside a template begin with the name of the template's own root, here Enemy.
        // They must lead into each instance's own copy even when the instance is renamed, so
        // Enemy/Body/Eye means the eye under Orc1 in one instance and the eye under Orc2 in the
        // other. The null in points keeps its place in the list.
        Write("templates/enemy.json", R"({"name": "Enemy", "layer": "Explodable",
            "behaviours": [{"type": "View", "health": 7, "eye": {"ref": "Enemy/Body/Eye"},
                            "points": [{"ref": "Enemy/Body"}, null, {"ref": "Enemy"}]}],
            "children": [{"name": "Body", "position": [0, 1, 0],
                          "children": [{"name": "Eye", "behaviours": [{"type": "Eye"}]}]}]})");
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes missing parent directories first, because an output stream does not create them. An
    // existing file is replaced, which is how tests swap the fixture's project.json for their own.
    // The temporary stream closes at the end of its statement, so the text can be read as soon as
    // this returns.
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    engine::BehaviourRegistry registry;
    fs::path root;
};

TEST_F(ContentTest, SceneFieldsDefaultsReferencesAndInstancesWithOverrides) {
    // Override keys are paths below the instance's root, with the empty path for the root itself;
    // under them come behaviour names with their fields, or settings of the object such as active.
    // Orc1 points at Orc2, which stands later in the file, and Hero points into an instance, so
    // references can only be resolved once the whole tree is known.
    Write("scenes/level.json", R"({"objects": [
        {"name": "Level", "children": [
            {"template": "enemy", "name": "Orc1", "position": [4, 0, 0],
             "overrides": {"": {"View": {"speed": 3, "target": {"ref": "Level/Orc2"}}},
                           "Body/Eye": {"Eye": {"radius": 9}, "active": false}}},
            {"template": "enemy", "name": "Orc2"}]},
        {"name": "Hero", "behaviours": [{"type": "View", "flag": true, "label": "hero", "offset": [1, 2, 3],
            "turn": {"euler": [0, 90, 0]}, "tint": "#ff000080", "mood": "Angry", "mask": ["Explodable", 2],
            "point": {"ref": "Level/Orc1/Body"}, "prefab": {"template": "enemy"}, "numbers": [1, 2, 3]}]}]})");
    Content content(root, &registry);
    LoadErrors errors;
    // The project is loaded first because the template and Hero's mask name the layer Explodable,
    // which project.json defines.
    ASSERT_TRUE(content.LoadProject(errors)) << errors[0].ToString();
    Scene scene("level", &registry);
    ASSERT_TRUE(content.BuildScene("level", scene, errors)) << errors[0].ToString();

    GameObject* orc1 = scene.Find("Level/Orc1");
    GameObject* orc2 = scene.Find("Level/Orc2");
    ASSERT_TRUE(orc1 && orc2);
    auto* v1 = orc1->GetComponent<View>();
    auto* v2 = orc2->GetComponent<View>();
    EXPECT_EQ(orc1->layer(), 13);
    EXPECT_EQ(v1->health, 7);    // from the template
    EXPECT_EQ(v1->speed, 3.0f);  // overridden
    EXPECT_EQ(v2->speed, 1.0f);  // default
    EXPECT_EQ(v1->target, orc2);
    // Each orc must hold the eye of its own subtree. The two checks together would catch a
    // reference shared between instances or one still tied to the name Enemy.
    EXPECT_EQ(v1->eye, orc1->transform()->Find("Body/Eye")->gameObject()->GetComponent<Eye>());
    EXPECT_EQ(v2->eye, orc2->transform()->Find("Body/Eye")->gameObject()->GetComponent<Eye>());
    EXPECT_EQ(v1->eye->radius, 9.0f);
    // The radius override belongs to Orc1 alone, so the second instance keeps the default 2 and
    // the template itself is unchanged.
    EXPECT_EQ(v2->eye->radius, 2.0f);
    EXPECT_FALSE(v1->eye->gameObject()->activeSelf());
    EXPECT_EQ(v1->eye->awakeCalls, 0);  // inactive: not yet awoken
    EXPECT_TRUE(v2->eyeSetAtAwake);
    ASSERT_EQ(v2->points.size(), 3u);
    // The entries keep file order: the body, the null, then the root, which the template names
    // simply as Enemy.
    EXPECT_EQ(v2->points[0], orc2->transform()->Find("Body"));
    EXPECT_EQ(v2->points[1], nullptr);
    EXPECT_EQ(v2->points[2], orc2->transform());
    // Body sits at local x 0 under an orc placed at x 4, so its world x is 0 + 4 = 4.
    EXPECT_FLOAT_EQ(orc1->transform()->Find("Body")->position().x, 4.0f);

    auto* hero = scene.Find("Hero")->GetComponent<View>();
    EXPECT_TRUE(hero->flag);
    EXPECT_EQ(hero->label, "hero");
    EXPECT_EQ(hero->offset, glm::vec3(1, 2, 3));
    // The file gives Euler angles in degrees. A turn of 90 about the y axis carries the forward
    // direction +z onto +x, so x is 1 up to rounding.
    EXPECT_NEAR((hero->turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(hero->tint.r, 1.0f);
    // The colour text ends in the alpha byte 80 in hexadecimal, which is 128, so alpha is 128 /
    // 255, about 0.502.
    EXPECT_NEAR(hero->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(hero->mood, Mood::Angry);
    // A mask list may mix layer names and numbers: Explodable gives bit 13 and the plain 2 gives
    // bit 2, so the value is 8192 + 4 = 8196.
    EXPECT_EQ(hero->mask.value, (1u << 13) | (1u << 2));
    EXPECT_EQ(hero->point, orc1->transform()->Find("Body"));
    EXPECT_EQ(hero->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(hero->prefab, nullptr);

    // The template referenced by a field instantiates with its own internal references.
    GameObject* spawned = scene.Instantiate(*hero->prefab, {0, 0, 10}, engine::LookRotation({1, 0, 0}));
    auto* sv = spawned->GetComponent<View>();
    // Going up twice from the eye passes Body and must reach the new root. A reference left
    // pointing at one of the orcs would end at a different transform.
    EXPECT_EQ(sv->eye->gameObject()->transform()->parent()->parent(), spawned->transform());
    // The instance is turned to face +x, which is a turn about the vertical axis, so Body stays 1
    // above a root at height 0.
    EXPECT_NEAR(spawned->transform()->Find("Body")->position().y, 1.0f, 1e-5f);
    // The typed form returns the behaviour instead of the object. The quaternion is written with w
    // first, so {1, 0, 0, 0} means no rotation.
    EXPECT_EQ(scene.Instantiate<View>(*hero->prefab, {}, {1, 0, 0, 0})->health, 7);
    // Execution order is stored in the registry passed to Content, so loading a project changes
    // the registry for everything else that uses it.
    EXPECT_EQ(registry.Find("Eye")->executionOrder, -5);
}

// The places in the expected texts are JSON pointers from the root of the file, with list items
// counted from 0. A slash inside a key is written ~1, so the override path Body/Nope shows as
// Body~1Nope. An override of the root has an empty key, which gives the double slash in
// /overrides//View.
TEST_F(ContentTest, BrokenFilesFailWholeNamingFileAndPlace) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string expected;  // a part of one error line
    };
    // Syntax errors give a line and a column counted from 1: in the first case column 28 is the
    // second of the two commas. Numbers fail at different stages by size. 1e400 is beyond a
    // double, so the JSON reader stops at it; 1e39 fits a double but not a float, so the field
    // refuses it; 2e5 fits both, but lies outside the bounds for positions. Where a fault lies
    // inside a template, the expected line names the template's file and not the scene's.
    const std::vector<Case> cases = {
        {"bad JSON",
         {{"scenes/s.json", "{\"objects\": [ {\"name\": \"A\",, } ]}"}},
         "s.json: line 1, column 28: bad JSON"},
        {"number too large",
         {{"scenes/s.json", "{\"objects\": [\n  {\"position\": [0, 1e400, 0]}]}"}},
         "s.json: line 2, column 20: bad JSON: number overflow parsing '1e400'"},
        {"not a scene", {{"scenes/s.json", "[1, 2]"}}, "s.json: /: a scene file is an object"},
        {"unknown key",
         {{"scenes/s.json", R"({"objects": [{"nmae": "A"}]})"}},
         "/objects/0/nmae: unknown key \"nmae\""},
        {"unknown type",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "Nope"}]}]})"}},
         "/objects/0/behaviours/0/type: unknown behaviour type \"Nope\""},
        {"unknown field",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "helth": 1}]}]})"}},
         "/objects/0/behaviours/0/helth: unknown field \"helth\" of View"},
        {"wrong value type",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "health": "5"}]}]})"}},
         "/objects/0/behaviours/0/health: expected an integer, got a string"},
        {"fraction for int",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "health": 1.5}]}]})"}},
         "health: expected an integer, got a fractional number"},
        {"bad list item",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "numbers": [1, true]}]}]})"}},
         "/objects/0/behaviours/0/numbers/1: expected an integer, got a boolean"},
        {"unknown enum",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "mood": "Happy"}]}]})"}},
         "mood: unknown Mood \"Happy\" (one of Calm, Angry)"},
        {"unknown layer",
         {{"scenes/s.json", R"({"objects": [{"layer": "Water"}]})"}},
         "/objects/0/layer: unknown layer \"Water\""},
        {"layer out of range",
         {{"scenes/s.json", R"({"objects": [{"layer": 40}]})"}},
         "/objects/0/layer: layer 40 is outside 0-31"},
        {"dangling reference",
         {{"scenes/s.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "View", "point": {"ref": "A/Missing"}}]}]})"}},
         "/objects/0/behaviours/0/point: no object at \"A/Missing\""},
        {"reference to missing behaviour",
         {{"scenes/s.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "View", "eye": {"ref": "A"}}]}]})"}},
         "/objects/0/behaviours/0/eye: object \"A\" has no Eye"},
        {"malformed reference",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "point": "A"}]}]})"}},
         "point: expected a reference {\"ref\": \"path/of/names\"} or null, got a string"},
        {"missing template",
         {{"scenes/s.json", R"({"objects": [{"template": "ghost"}]})"}},
         "s.json: /objects/0/template: no template \"ghost\""},
        {"missing template reference",
         {{"scenes/s.json",
           R"({"objects": [{"behaviours": [{"type": "View", "prefab": {"template": "ghost"}}]}]})"}},
         "/objects/0/behaviours/0/prefab: no template \"ghost\""},
        {"template cycle",
         {{"templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})"},
          {"templates/b.json", R"({"template": "a"})"},
          {"scenes/s.json", R"({"objects": [{"template": "a"}]})"}},
         "b.json: /template: template \"a\" contains itself"},
        {"problem inside a template",
         {{"templates/t.json", R"({"name": "T", "behaviours": [{"type": "View", "health": false}]})"},
          {"scenes/s.json", R"({"objects": [{"template": "t"}]})"}},
         "t.json: /behaviours/0/health: expected an integer, got a boolean"},
        {"override of a missing path",
         {{"scenes/s.json", R"({"objects": [{"template": "enemy", "overrides": {"Body/Nope": {}}}]})"}},
         "/objects/0/overrides/Body~1Nope: no object \"Body/Nope\" in template \"enemy\""},
        {"override of a missing behaviour",
         {{"scenes/s.json",
           R"({"objects": [{"template": "enemy", "overrides": {"Body": {"View": {"health": 1}}}}]})"}},
         "/objects/0/overrides/Body/View: object \"Body\" of template \"enemy\" has no View"},
        {"value outside its declared range",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "reach": 60}]}]})"}},
         "/objects/0/behaviours/0/reach: 60 is out of range: it must lie in 0 .. 50"},
        {"override outside the declared range",
         {{"scenes/s.json",
           R"({"objects": [{"template": "enemy", "overrides": {"": {"View": {"reach": -1}}}}]})"}},
         "/objects/0/overrides//View/reach: -1 is out of range: it must lie in 0 .. 50"},
        {"number no float holds",
         {{"scenes/s.json", R"({"objects": [{"behaviours": [{"type": "View", "speed": 1e39}]}]})"}},
         "/objects/0/behaviours/0/speed: 1e+39 is too large for a number here (at most 3.40282e+38)"},
        {"position no float holds",
         {{"scenes/s.json", R"({"objects": [{"position": [1e308, 0, 0]}]})"}},
         "/objects/0/position: a 3D vector: item 0: 1e+308 is too large for a number here"},
        {"position far off any level",
         {{"scenes/s.json", R"({"objects": [{"position": [0, 2e5, 0]}]})"}},
         "/objects/0/position: item 1: 200000 is out of range: it must lie in -100000 .. 100000"},
        {"absurd scale",
         {{"scenes/s.json", R"({"objects": [{"scale": [1, 1, 1e5]}]})"}},
         "/objects/0/scale: item 2: 100000 is out of range: it must lie in -10000 .. 10000"},
        {"override with a bad value",
         {{"scenes/s.json",
           R"({"objects": [{"template": "enemy", "overrides": {"": {"View": {"speed": "fast"}}}}]})"}},
         "/objects/0/overrides//View/speed: expected a number, got a string"},
        // The second use once read past the end of the broken template's (empty) object list.
        {"broken template used twice",
         {{"templates/broken.json", R"({"layer": "Nowhere"})"},
          {"scenes/s.json",
           R"({"objects": [{"template": "broken", "name": "A"}, {"template": "broken", "name": "B"}]})"}},
         "/objects/1/template: template \"broken\" has problems (listed with its file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, text] : c.files) Write(path, text);
        // A new Content for each case keeps templates read for one case from being used in the
        // next.
        Content content(root, &registry);
        LoadErrors errors;
        // The project has to load, so that the failure asserted below can only come from building
        // the scene.
        ASSERT_TRUE(content.LoadProject(errors));
        Scene scene("s", &registry);
        scene.BeginBatch();
        EXPECT_FALSE(content.BuildScene("s", scene, errors));
        EXPECT_EQ(scene.objectCount(), 0u);  // nothing half-built
        // One fault can leave several errors, such as a broken template and each use of it, so the
        // lines are joined and the expected part may be in any of them.
        std::string all;
        for (const auto& e : errors) all += e.ToString() + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        // Several cases use the same scene file name, and a template left behind could be seen by
        // later cases. The fixture's enemy template is in no case's list, so it stays for the
        // cases that use it.
        for (const auto& [path, text] : c.files) fs::remove(root / path);
    }
}

// The compiler reads objects by recursion: nesting beyond its bound is a problem, not a crash.
TEST_F(ContentTest, ObjectsNestedTooDeepAreRefusedWithoutOverflowingTheStack) {
    // Wraps an empty object in depth objects, so the chain is depth + 1 objects long. Each wrapper
    // adds two JSON levels, its braces and its children list: a depth of 50000 gives about 100000
    // levels, far beyond the reader's bound of 256, while 60 gives 121.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
        text += "{}";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    Write("scenes/deep.json", R"({"objects": [)" + nested(50000) + "]}");
    // Each file within the bound, but the tree they make beyond it.
    Write("templates/tall.json", nested(60));
    // The innermost empty object is the only {} in the text, and it is replaced by an instance of
    // tall. That makes 60 objects here plus the 61 of the template, 121 in all, though neither
    // file alone passes 100.
    Write(
        "scenes/stacked.json",
        R"({"objects": [)" + nested(60).replace(nested(60).find("{}"), 2, R"({"template": "tall"})") + "]}");
    // 99 wrappers and the empty object make exactly 100 nested objects, the deepest tree still
    // accepted. With the scene's own braces and list that is 201 JSON levels, so the reader's
    // bound of 256 is not met first.
    Write("scenes/fine.json", R"({"objects": [)" + nested(99) + "]}");
    Content content(root, &registry);
    // The file nested beyond any bound is refused as it is read; the others by the object tree.
    for (auto [scene, expected] : {std::pair{"deep", "bad JSON: nested deeper than 256 levels"},
                                   std::pair{"stacked", "objects nest deeper than 100 levels"}}) {
        LoadErrors errors;
        EXPECT_FALSE(content.CompileScene(scene, errors)) << scene;
        // Exactly one error is wanted, so the compiler must stop at the bound and not report every
        // level below it.
        ASSERT_EQ(errors.size(), 1u) << scene;
        EXPECT_NE(errors[0].message.find(expected), std::string::npos) << errors[0].ToString();
    }
    LoadErrors errors;
    EXPECT_TRUE(content.CompileScene("fine", errors));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ContentTest, TheFirstSceneMustBeNamedAndExist) {
    struct Case {
        const char* project;
        const char* expected;  // "" when the check passes
    };
    const Case cases[] = {
        {R"({})", "project.json: /firstScene: missing: the scene a run of the game starts in"},
        {R"({"firstScene": "boot"})",
         "project.json: /firstScene: names scene \"boot\", which does not exist"},
        {R"({"firstScene": "../boot"})", "/firstScene: names scene \"../boot\", which does not exist"},
        {R"({"firstScene": "start"})", ""},
    };
    // A scene without objects is enough, since the check asks whether the scene exists and not
    // what it holds.
    Write("scenes/start.json", R"({"objects": []})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        Write("project.json", c.project);
        Content content(root, &registry);
        LoadErrors errors;
        // A project without a usable first scene still loads. The problem is reported by
        // CheckFirstScene, so tests and tools that open other scenes need no firstScene entry.
        ASSERT_TRUE(content.LoadProject(errors));
        // An empty expected text marks the good case, so the call must return true for that row
        // and false for the others.
        EXPECT_EQ(content.CheckFirstScene(errors), std::string(c.expected).empty());
        if (*c.expected) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].ToString().find(c.expected), std::string::npos) << errors[0].ToString();
        }
    }
}

TEST_F(ContentTest, ValidateReportsEveryProblemOnceAndPassesGoodContent) {
    Content good(root, &registry);
    // An empty list of paths means all content. LoadProject is not called before this, yet the
    // enemy template's layer name has to resolve for the result to be empty.
    EXPECT_TRUE(good.Validate({}).empty());
    Write("templates/broken.json", R"({"behaviours": [{"type": "Nope"}]})");
    Write("scenes/a.json", R"({"objects": [{"template": "broken"}]})");
    Write("scenes/b.json", R"({"objects": [{"template": "broken"}, {"layer": "Nope"}]})");
    Content content(root, &registry);
    LoadErrors errors = content.Validate({});
    int typeErrors = 0;
    for (const auto& e : errors) typeErrors += e.message.find("unknown behaviour type") != std::string::npos;
    // Two scenes use the broken template, but its own fault may be listed only once; each use then
    // adds an error of its own.
    EXPECT_EQ(typeErrors, 1);
    EXPECT_GE(errors.size(), 4u);  // the type, a's use, b's use, b's layer
    // Naming one file limits the check to it. The same Content has already reported these
    // problems, and a second call must report them again.
    LoadErrors one = content.Validate({root / "scenes" / "b.json"});
    EXPECT_FALSE(one.empty());
    // A path that does not exist counts as a problem, so a mistyped name cannot pass as valid
    // content.
    EXPECT_FALSE(content.Validate({root / "nowhere"}).empty());
}

TEST_F(ContentTest, BadProjectSettingsAreNamed) {
    // Layer 40 is outside 0-31 and a step cannot be negative. Both must show up in one load, so
    // reading goes on after the first bad setting.
    Write("project.json", R"({"layers": {"40": "Far"}, "executionOrder": {"Ghost": 1}, "fixedStep": -1})");
    Content content(root, &registry);
    LoadErrors errors;
    EXPECT_FALSE(content.LoadProject(errors));
    std::string all;
    for (const auto& e : errors) all += e.ToString() + "\n";
    EXPECT_NE(all.find("/layers/40"), std::string::npos) << all;
    EXPECT_NE(all.find("/fixedStep"), std::string::npos) << all;

    // A step so small that a frame would run the physics without end.
    Write("project.json", R"({"fixedStep": 1e-30})");
    Content tiny(root, &registry);
    LoadErrors small;
    EXPECT_FALSE(tiny.LoadProject(small));
    ASSERT_EQ(small.size(), 1u);
    // The whole text is compared here, so the file, the place, the value and the allowed range
    // with its unit are all fixed by this test.
    EXPECT_EQ(small[0].ToString(),
              (root / "project.json").string() +
                  ": /fixedStep: 1e-30 is out of range: it must lie in 0.001 .. 1 seconds");

    Write("project.json", R"({"fixedStep": 1e400})");
    Content huge(root, &registry);
    LoadErrors overflow;
    EXPECT_FALSE(huge.LoadProject(overflow));
    ASSERT_FALSE(overflow.empty());
    // 1e400 is larger than any double, so the JSON reader fails before the range check of
    // fixedStep sees a value.
    EXPECT_NE(overflow[0].ToString().find("number overflow"), std::string::npos) << overflow[0].ToString();
}

}  // namespace
