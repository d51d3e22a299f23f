// The art's pages go up to the renderer when a picture of theirs is first asked for, or one a
// call while nothing asks (the splash view's frames): a picture is never handed out without
// its page, and every page goes up once.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/sdl/texture_store.h"
#include "sdl_fixture.h"

namespace {
using namespace engine::sdl;
using sdltest::kGreen;
using sdltest::kRed;

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Draws the middle of a picture over the whole target and reads the centre back.
    Rgba draw(const Region& r) {
        SDL_RenderClear(renderer);
        int tw = 0, th = 0;
        SDL_QueryTexture(r.texture, nullptr, nullptr, &tw, &th);
        SDL_Rect src{int(r.u0 * float(tw)) + r.width / 4, int(r.v0 * float(th)) + r.height / 4,
                     r.width / 2, r.height / 2};
        SDL_RenderCopy(renderer, r.texture, &src, nullptr);
        uint32_t px = static_cast<uint32_t*>(surface->pixels)[8 * 16 + 8];
        return {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), uint8_t(px >> 24)};
    }
};

// Two pictures too large to share a 64-pixel page.
const ArtEntry kRedEntry{.name = "red", .width = 40, .height = 40},
    kGreenEntry{.name = "green", .width = 40, .height = 40};

ArtPages twoPages() {
    return packArt({{&kRedEntry, sdltest::solid(40, 40, kRed)},
                    {&kGreenEntry, sdltest::solid(40, 40, kGreen)}},
                   64);
}

TEST(TextureStore, APageGoesUpWhenFirstAskedForOrOneACall) {
    SoftwareTarget target;
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    TextureStore store(target.renderer, twoPages());
    ASSERT_EQ(store.pageCount(), 2);
    const Region& g = store.texture("green");
    ASSERT_TRUE(g.texture) << "handed out with its page";
    EXPECT_EQ(target.draw(g), kGreen);
    // The other page goes up on the next call, then there is nothing left.
    EXPECT_TRUE(store.uploadNextPage());
    EXPECT_FALSE(store.uploadNextPage());
    const Region& r = store.texture("red");
    ASSERT_TRUE(r.texture);
    EXPECT_NE(r.texture, g.texture);
    EXPECT_EQ(target.draw(r), kRed);
    EXPECT_EQ(target.draw(store.texture("green")), kGreen) << "uploaded once, still there";
}

// The software renderer's pages are as large as ours, so the art is used as it comes.
TEST(TextureStore, ArtStillOnItsWayHoldsUpNoFrameUntilAPictureIsAskedFor) {
    SoftwareTarget target;
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    ArtPages pages = twoPages();
    pages.pageSize = pageSizeFor(target.renderer);
    std::promise<std::shared_ptr<const ArtPages>> coming;
    TextureStore store(target.renderer, coming.get_future());
    EXPECT_TRUE(store.uploadNextPage()) << "not waited for: there is still work to come";
    std::thread bringing([&] { coming.set_value(std::make_shared<const ArtPages>(pages)); });
    // Asked for, it is waited for.
    EXPECT_EQ(target.draw(store.texture("red")), kRed);
    bringing.join();
    EXPECT_EQ(store.pageCount(), 2);
}

}  // namespace
