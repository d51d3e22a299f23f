#include "frontend/Main.h"

int Main::gameLevel = 0;
std::vector<int> Main::LevelArray;
