/*
 * Follows pending settings changes through an engine's frames: a step without changes hands over
 * nothing, a step after two changes hands them over together, and destroying the engine hands over
 * the rest.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "temp_dir.h"

namespace engine {
namespace {

TEST(AttachSettings, IsAServiceCommittedAtTheEndOfEveryFrame) {
    settings_test::TempDir data;
    auto settings = Settings::openInMemory();
    {
        Engine engine(data.path());
        attachSettings(engine, settings);
        EXPECT_EQ(engine.service<Settings>(), settings.get());

        engine.step();
        EXPECT_EQ(settings->stats().handOvers, 0u) << "no change, nothing handed over";
        settings->setInt("Total_Coins", 3);
        settings->setInt("Total_Hearts", 1);
        EXPECT_EQ(settings->pendingChanges(), 2u);
        engine.step();
        EXPECT_EQ(settings->pendingChanges(), 0u);
        EXPECT_EQ(settings->stats().handOvers, 1u);

        // No step follows, so the engine's destruction at the closing brace has to make the second
        // hand-over.
        settings->setInt("Total_Coins", 4);  // the last frame's changes, at shutdown
    }
    EXPECT_EQ(settings->pendingChanges(), 0u);
    EXPECT_EQ(settings->stats().handOvers, 2u);
}

}  // namespace
}  // namespace engine
