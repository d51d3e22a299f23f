#pragma once
// A system library loaded by the game's first call into it rather than with the program (SDL,
// SDL_ttf, libcurl: each brings dozens of libraries of its own that a headless run never
// needs). Its forwarders (sdl_on_demand.cpp, curl_on_demand.cpp) look their functions up here.

#include <dlfcn.h>

#include <string>

namespace engine {

// Opens `file` (lazily bound: the game calls a few of its functions). Null when it cannot be
// loaded, with "<topic>: cannot load <shown> (<why>)" in the log and, in `problem` if given,
// "cannot load <shown> (<why>)".
void* openOnDemand(const char* file, const char* topic, const char* shown,
                   std::string* problem = nullptr);

// A function of a library opened so; null without the library or the function.
template <class F>
F functionOf(void* library, const char* name) {
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

}  // namespace engine
