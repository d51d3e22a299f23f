// Prints a digest of every frame the render benchmark draws, so that a change to the renderer can
// be checked to leave every picture as it was: run it before and after and compare the output.
// Optional argument: frames per scene (default 300).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "scene_run.h"

namespace {

struct SceneCase {
    const char* name;
    const char* scene;
    int level;
};
constexpr SceneCase kScenes[] = {
    {"base", "1stScene", 12}, {"night", "4thScene", 17}, {"rain", "2ndScene", 8}};

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    for (const SceneCase& c : kScenes) {
        SceneRun run(c.scene, c.level, "plimbo-render-digest");
        uint64_t all = 0xcbf29ce484222325ull;
        for (int i = 0; i < frames; ++i) {
            run.game.frame();
            run.draw();
            auto shot = run.frontend.capture();
            if (!shot) {
                std::fprintf(stderr, "%s: no capture of frame %d\n", c.name, i);
                return 1;
            }
            const uint64_t h = fnv(0xcbf29ce484222325ull, shot->pixels.data(),
                                   shot->pixels.size() * sizeof shot->pixels[0]);
            all = fnv(all, &h, sizeof h);
            std::printf("%s %d %016llx\n", c.name, i, static_cast<unsigned long long>(h));
            run.frontend.present();
        }
        std::printf("%s all %016llx\n", c.name, static_cast<unsigned long long>(all));
    }
    return 0;
}
