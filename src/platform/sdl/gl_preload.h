#pragma once
// The GL driver loaded on a thread of its own while SDL opens the display: for a renderer
// that rasterizes in software (Mesa's llvmpipe) that is some 150 MB of libraries with LLVM in
// them, about a third of the time SDL_CreateRenderer takes, linked while the main thread
// waits on the X server anyway. SDL's own loading then finds them in place.

namespace engine::sdl {

// Starts the loading and returns at once. Call after SDL's events are up and before other
// threads load libraries (loading is one at a time in a process); does nothing where the
// renderer will not be GL's Mesa (offscreen, software, NVIDIA's driver).
void preloadGlDriver();

}  // namespace engine::sdl
