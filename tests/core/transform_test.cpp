// Spinning in place: the turns a spin counts until its rotation is read must give the very same
// rotation, world matrix and angles as turning at once, whatever reads it and whenever.
#include <gtest/gtest.h>

#include <cstring>

#include "support/engine_fixture.h"

namespace {
using coretest::EngineTest;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

bool sameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(EngineTest, ASpinReadsAsTheSameTurnsMadeAtOnce) {
    makeEngine();
    const Quat a = Quat::angleAxis(2.3f, engine::kUp), b = Quat::angleAxis(-0.7f, engine::kUp);
    const struct {
        const char* name;
        Vec3 parentAngles;  // of the parent the spinning object sits under
        std::vector<Quat> turns;
        int readAfter;  // the spun object's rotation is read after this many turns too; -1 never
    } kCases[] = {
        {"equal_turns_unread", {}, {a, a, a, a, a}, -1},
        {"read_on_the_way", {}, {a, a, a, a, a}, 2},
        {"turn_changes", {}, {a, a, b, b, a}, -1},
        {"under_a_turned_parent", {0, 30, 0}, {a, a, b}, 1},
    };
    for (auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GameObject* up = eng->createObject("group");
        up->transform().setLocalEulerAngles(c.parentAngles);
        GameObject* spun = eng->createObject("coin", up);
        GameObject* turned = eng->createObject("coin", up);
        for (GameObject* o : {spun, turned})
            o->transform().setLocalEulerAngles({0, 10, 4});
        for (size_t i = 0; i < c.turns.size(); ++i) {
            spun->transform().spin(c.turns[i]);
            // At once: the world turn taken back into the parent's frame, as a turn is made.
            const Quat w = up->transform().rotation();
            turned->transform().setLocalRotation(
                c.parentAngles == Vec3{}
                    ? c.turns[i] * turned->transform().localRotation()
                    : w.inverse() * (c.turns[i] * (w * turned->transform().localRotation())));
            if (int(i) + 1 == c.readAfter) (void)spun->transform().localToWorld();
        }
        // The world values first: they are read without the local rotation being asked for.
        const engine::Mat4 ms = spun->transform().localToWorld(),
                           mt = turned->transform().localToWorld();
        EXPECT_EQ(std::memcmp(&ms, &mt, sizeof ms), 0);
        EXPECT_TRUE(sameBits(spun->transform().rotation(), turned->transform().rotation()));
        EXPECT_TRUE(
            sameBits(spun->transform().localRotation(), turned->transform().localRotation()));
        EXPECT_EQ(spun->transform().localEulerAngles(), turned->transform().localEulerAngles());
        // A rotation set outright drops the turns still counted.
        spun->transform().spin(a);
        spun->transform().setLocalRotation(Quat{});
        EXPECT_TRUE(sameBits(spun->transform().localRotation(), Quat{}));
        // Even when it is the rotation the counted turns started from.
        spun->transform().spin(a);
        spun->transform().setLocalRotation(Quat{});
        EXPECT_TRUE(sameBits(spun->transform().localRotation(), Quat{}));
        eng->destroy(up);
        frames(1);
    }
}

}  // namespace
