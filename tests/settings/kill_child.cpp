// Writes the churn workload into a store as fast as it can until it is killed. Starts from the
// frame after the one the store holds, so a chain of killed children continues one workload.
// Prints "open <frame>" once the store is open and "flushed <frame>" after each flush.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "churn.h"
#include "platform/settings/settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s STORE SEED\n", argv[0]);
        return 2;
    }
    auto s = engine::Settings::open(argv[1]);
    if (!s->persistent()) return 2;
    auto seed = uint32_t(std::strtoul(argv[2], nullptr, 10));
    int frame = s->getInt(churn::kFrameKey, 0);
    std::printf("open %d\n", frame);
    std::fflush(stdout);
    // Never outlives a test that forgot it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        churn::applyFrame(*s, seed, ++frame);
        s->commitFrame();
        if (frame % 64 == 0) {
            s->flush();
            std::printf("flushed %d\n", frame);
            std::fflush(stdout);
        }
    }
    return 3;
}
