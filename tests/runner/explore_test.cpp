/*
 * Prints the character's position, contact flags, vertical speed and state and the camera's x for
 * each of the first ten frames of a run; it checks nothing and serves for reading the output.
 */
#include "runner_fixture.h"
#include "platform/physics/character_controller.h"
#include <iostream>
using namespace runnertest;
TEST_F(RunnerTest, Explore) {
    launch();
    std::cout << "gamestate " << moveCharacter::gamestate << " ps " << moveCharacter::playerState << "\n";
    mc().tapToRun();
    for (int i = 0; i < 10; ++i) {
        frames(1);
        auto p = character().transform().position();
        std::cout << i << " pos " << p.x << "," << p.y << " flags " << int(mc().character->collisionFlags())
                  << " vy " << mc().moveDirection.y << " ps " << moveCharacter::playerState << " cam " << camera().transform().position().x << "\n";
    }
}
