// The process-wide registry: one slot per type, creation on request, replacement.
#include "game/util/service.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The initial goal of 1 marks a fresh object: the test writes 0.25 into the first one, so reading
// 1 again proves the replacement is in the slot.
struct TimeService {
    float goal = 1;
};
// Slots last for the whole process, so each test uses a type of its own. Sharing one would make
// the IsRegistered checks depend on test order.
struct Unused {};
class Hidden {
  public:
    int value() const { return value_; }

  private:
    // Private, so only the friend declaration below lets the registry build this type.
    Hidden() : value_(7) {}
    int value_;
    friend class client::Service<Hidden>;
};
struct Saves {
    int level = 0;
};

TEST(Service, SlotIsEmptyAtStartAndGetWithoutCreationReturnsNothing) {
    EXPECT_FALSE(client::Service<Unused>::IsRegistered());
    EXPECT_EQ(client::Service<Unused>::Get(), nullptr);
    EXPECT_EQ(client::Service<Unused>::Get(false), nullptr);
    EXPECT_FALSE(client::Service<Unused>::IsRegistered());
}

TEST(Service, CreatingGetMakesOneObjectAndSetReplacesItForLaterGets) {
    TimeService* made = client::Service<TimeService>::Get(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(client::Service<TimeService>::IsRegistered());
    made->goal = 0.25f;
    EXPECT_EQ(client::Service<TimeService>::Get(true), made);
    EXPECT_EQ(client::Service<TimeService>::Get(), made);

    client::Service<TimeService>::Set(std::make_unique<TimeService>());
    EXPECT_NE(client::Service<TimeService>::Get(), nullptr);
    EXPECT_FLOAT_EQ(client::Service<TimeService>::Get(true)->goal, 1.0f);
}

TEST(Service, CreationUsesANonPublicParameterlessConstructor) {
    Hidden* h = client::Service<Hidden>::Get(true);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value(), 7);
}

TEST(Service, SetRegistersTheGivenObject) {
    EXPECT_FALSE(client::Service<Saves>::IsRegistered());
    auto saves = std::make_unique<Saves>();
    saves->level = 4;
    // Taken before the move, because saves is null afterwards. Comparing addresses shows that the
    // registry keeps this very object.
    Saves* raw = saves.get();
    client::Service<Saves>::Set(std::move(saves));
    EXPECT_TRUE(client::Service<Saves>::IsRegistered());
    EXPECT_EQ(client::Service<Saves>::Get(), raw);
    EXPECT_EQ(client::Service<Saves>::Get()->level, 4);
}

}  // namespace
