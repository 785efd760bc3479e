// Injection by type into system fields.
#include "ecs/inject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ecs/systems.h"

namespace {

// Two Inject fields ask for this type, one of them const, so a single injected object has to reach
// both.
struct SceneData {
    int level = 0;
};
struct Config {};
// Left is listed ahead of Service and has a virtual table and data of its own, so the Service part
// of a GameService normally lies at a different address from the whole object. A pointer handed on
// without a real upcast would then fail the comparisons below.
struct Left {
    virtual ~Left() = default;
    int l = 1;
};
struct Service {
    virtual ~Service() = default;
    int s = 2;
};
struct GameService : Left, Service {
    int g = 3;
};
struct Special : GameService {};

}  // namespace

// Names Service but not Left. A specialization like this has to be declared before anything uses
// the template for that type.
template <>
struct ecs::InjectBases<GameService> {
    using type = ecs::Bases<Service>;
};
// Lists only the direct base. A Special reaches a Service field in two steps: Special to
// GameService here, then GameService to Service by the specialization above.
template <>
struct ecs::InjectBases<Special> {
    using type = ecs::Bases<GameService>;
};

namespace {

class Fields : public ecs::System {
  public:
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<const SceneData> _constSceneData{this};
    ecs::Inject<Config> _config{this};
    ecs::Inject<Service> _service{this};
    ecs::Inject<GameService> _game{this};
};

Fields* Build(ecs::Systems& systems) {
    auto owned = std::make_unique<Fields>();
    // Taken before the move, because owned is null afterwards. The pointer is good only while the
    // schedule keeps the system.
    Fields* f = owned.get();
    systems.Add(std::move(owned));
    return f;
}

TEST(Inject, FieldsReceiveTheObjectOfTheirTypeAndStayEmptyOtherwise) {
    ecs::World w;
    ecs::Systems systems(w);
    Fields* f = Build(systems);
    SceneData scene;
    systems.Inject(&scene).Init();
    EXPECT_EQ(f->_sceneData.get(), &scene);
    EXPECT_EQ(f->_constSceneData.get(), &scene);
    EXPECT_FALSE(f->_config);
    EXPECT_FALSE(f->_service);
}

TEST(Inject, DerivedObjectReachesBaseFieldsThroughItsDeclaredBases) {
    ecs::World w;
    ecs::Systems systems(w);
    Fields* f = Build(systems);
    Special special;
    systems.Inject(&special).Init();
    ASSERT_TRUE(f->_game);
    ASSERT_TRUE(f->_service);
    EXPECT_EQ(f->_game.get(), static_cast<GameService*>(&special));
    EXPECT_EQ(f->_service.get(), static_cast<Service*>(&special));  // adjusted past Left
    EXPECT_EQ(f->_service->s, 2);
}

TEST(Inject, ExactTypeWinsOverADerivedOneAndLaterInjectionsReplaceEarlier) {
    ecs::World w;
    ecs::Systems systems(w);
    Fields* f = Build(systems);
    GameService exact;
    Special special;
    SceneData first, second;
    // GameService fields have two candidates, and the exact one wins although special comes later.
    // No object is exactly a Service, so among the two derived ones the later, special, is taken.
    // For SceneData both are exact and second replaces first.
    systems.Inject(&exact).Inject(&special).Inject(&first).Inject(&second).Init();
    EXPECT_EQ(f->_game.get(), &exact);
    EXPECT_EQ(f->_service.get(), static_cast<Service*>(&special));
    EXPECT_EQ(f->_sceneData.get(), &second);
}

TEST(Inject, NullObjectInjectsAsEmptyAndUsingItNamesTheType) {
    ecs::World w;
    ecs::Systems systems(w);
    Fields* f = Build(systems);
    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    systems.Inject<Config>(nullptr).Init();
    EXPECT_FALSE(f->_config);
    try {
        (void)*f->_config;
        FAIL() << "expected a throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Config"), std::string::npos) << e.what();
    }
}

}  // namespace
