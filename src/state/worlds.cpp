/*
 * Keeps the process-wide list of worlds: addWorld fills it, and the look-ups scan it in
 * registration order, so the first match wins.
 */
#include "state/worlds.h"

#include <algorithm>
#include <utility>

namespace state {
namespace {
std::vector<World>& all() {
    static std::vector<World> w;
    return w;
}
}  // namespace

void addWorld(World w) {
    for (auto& e : all())
        if (e.runner == w.runner) return;
    // Growth may move the elements, which invalidates pointers from worldOfLevel and
    // worldsInMenuOrder, so worlds have to be registered before such pointers are kept.
    all().push_back(std::move(w));
}

const std::vector<World>& worlds() {
    return all();
}

const World* worldOfLevel(int level) {
    for (auto& w : all())
        if (level >= w.firstLevel && level <= w.lastLevel) return &w;
    return nullptr;
}

std::string runnerOfLevel(int level) {
    if (auto* w = worldOfLevel(level)) return w->runner;
    return all().empty() ? "" : all().back().runner;
}

std::string sceneOfLevel(int level) {
    auto* w = worldOfLevel(level);
    return w ? w->scene : "";
}

std::vector<const World*> worldsInMenuOrder() {
    std::vector<const World*> out;
    for (auto& w : all())
        out.push_back(&w);
    // Worlds with an equal menuOrder stay in registration order.
    std::stable_sort(out.begin(), out.end(),
                     [](auto* a, auto* b) { return a->menuOrder < b->menuOrder; });
    return out;
}

}  // namespace state
