// The remembered window, the window itself offscreen, and the sound device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_state.h"
#include "support/engine_fixture.h"

using namespace engine::sdl;

namespace {

// A missing file is a quiet false, as on a first run, while a file that is there but broken must
// also leave one log line with its name.
TEST(WindowStateFile, RoundTripsAndRejectsBrokenFilesByName) {
    coretest::DataDir dir;
    auto file = dir.path() / "state" / "window.txt";
    EXPECT_FALSE(loadWindowState(file)) << "first run";
    ASSERT_TRUE(saveWindowState(file, {1000, 600, true}));
    EXPECT_EQ(loadWindowState(file), (WindowState{1000, 600, true}));

    // Each text breaks one thing: a field is missing, the sizes are words, the flag is neither 0
    // nor 1, a word is left over, the window is only 20 by 20.
    for (const char* text :
         {"1000 600", "wide tall 0", "1000 600 2", "1000 600 0 extra", "20 20 0"}) {
        // The stream is a temporary, so it is closed and its text written out before the load
        // below reads the file.
        std::ofstream(file) << text << "\n";
        engine::log::Capture log;
        EXPECT_FALSE(loadWindowState(file)) << text;
        EXPECT_EQ(log.count("window.txt"), 1) << text << ": " << log.text();
    }
}

TEST(OffscreenWindow, OpensAtTheRememberedSizeAndSavesIt) {
    coretest::DataDir dir;
    auto file = dir.path() / "window.txt";
    saveWindowState(file, {400, 300, false});
    {
        WindowOptions o;
        o.offscreen = true;
        o.stateFile = file;
        Window w(o);
        EXPECT_TRUE(w.offscreen());
        EXPECT_EQ(w.drawableWidth(), 400);
        EXPECT_EQ(w.drawableHeight(), 300);
        EXPECT_EQ(w.rendererName(), "software");
        w.resize(500, 320);
    }
    // The file is read only after the block has destroyed the window, and must hold the resized
    // 500 by 320, not the 400 by 300 it opened with.
    EXPECT_EQ(loadWindowState(file), (WindowState{500, 320, false}));
    {
        WindowOptions o;
        o.offscreen = true;
        o.stateFile = file;
        o.size = WindowState{640, 360, false};  // an explicit size wins over the remembered one
        Window w(o);
        EXPECT_EQ(w.drawableWidth(), 640);
    }
}

TEST(Audio, TheDevicePullsSamplesFromTheSource) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The callback runs on the audio thread while the test polls, hence the atomics.
    std::atomic<int> calls{0}, lastFrames{0}, lastChannels{0};
    AudioOutput out([&](float* buf, int frames, int channels) {
        for (int i = 0; i < frames * channels; ++i)
            buf[i] = 0.25f;
        lastFrames = frames, lastChannels = channels;
        // Counted last, so once the test sees a call, the frames and channels of that call are
        // already stored.
        ++calls;
    });
    ASSERT_TRUE(out.isOpen());
    EXPECT_EQ(out.rate(), 44100);
    // Waits at most 200 times 10 ms, two seconds, and stops at the first call.
    for (int i = 0; i < 200 && calls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(calls.load(), 0);
    EXPECT_EQ(lastChannels.load(), out.channels());
    EXPECT_GT(lastFrames.load(), 0);
}

TEST(Audio, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::log::Capture log;
    {
        AudioOutput out([](float*, int, int) {});
        EXPECT_FALSE(out.isOpen());
        out.setPaused(false);  // harmless without a device
    }
    // The variable belongs to the whole process, so a working driver is put back for whatever runs
    // next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(log.count("the game runs silent"), 1) << log.text();
}

TEST(Audio, AFailingMixerIsSilenceAndIsReportedOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<int> calls{0};
    engine::log::Capture log;
    {
        AudioOutput out([&](float* buf, int frames, int channels) {
            for (int i = 0; i < frames * channels; ++i)
                buf[i] = 1;
            ++calls;
            throw std::runtime_error("broken voice");
        });
        ASSERT_TRUE(out.isOpen());
        // Three failing calls, waited for up to three seconds, show that the device keeps asking
        // after a failure and that the repeats add no log lines.
        for (int i = 0; i < 300 && calls < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }  // closed: the audio thread is done with the log
    ASSERT_GE(calls.load(), 3);
    EXPECT_EQ(log.count("the mixer failed: broken voice"), 1) << log.text();
}

}  // namespace
