// SDL and SDL_ttf are loaded when the game first asks for a window, a sound, a font, a picture
// or a key's name, rather than with the program: together they bring some fifty libraries (X11,
// Wayland, PulseAudio, FreeType, HarfBuzz, GLib...), and linking them would cost every headless
// run (a level autoplayed, a map, a check of the game's data) about 8 ms before main even runs.
// These are the SDL functions the game calls; each forwards to the library's own, and reports
// a failure of its kind when the library cannot be loaded (a window then says why it cannot open).
#include <SDL.h>
#include <SDL_ttf.h>
#include <strings.h>

#include <string>

#include "platform/core/on_demand.h"

namespace {

// Holds the text of a loading failure, which open has filled in and notLoaded reads. It sits in a
// function so that it exists at its first use, even when a forwarder is called while another
// file's globals are still being built.
std::string& loadProblem() {
    static std::string why;
    return why;
}

// Loads one library and gives its handle, or null on failure. Being in the unnamed namespace, it
// does not stand in for the C library's function of the same name at link time.
void* open(const char* file) {
    return engine::openOnDemand(file, "sdl", file, &loadProblem());
}

// The SDL forwarders get their library from here, and ttf calls it before its own load, so
// whichever comes first brings SDL in.
void* sdl() {
    // The static makes this a single attempt: the handle, or a null, is kept for the rest of the
    // run, and threads that arrive meanwhile wait for it. Nothing here closes the handle, as the
    // forwarders keep pointers to functions inside the library.
    static void* lib = open("libSDL2-2.0.so.0");
    return lib;
}

// Finds a function by name and gives it the type F, which nothing checks at run time. The
// forwarders build F from their own parameter list, and the compiler refuses a list that differs
// from the one SDL's headers declare.
template <class F>
F real(void* lib, const char* name) {
    // lib may be null, as the forwarders pass on lib() untested. They rely on a null function
    // coming back then, and likewise for a name the installed library does not have: that leads
    // them to their failure value.
    return engine::functionOf<F>(lib, name);
}

// Serves two cases: when SDL itself did not load, the SDL_GetError forwarder returns this text;
// when only SDL_ttf did not, ttf copies it into SDL's own error.
const char* notLoaded() {
    // The pointer leads into the shared string and holds until that is next written, so a caller
    // copies what it wants to keep and frees nothing, the same terms as SDL_GetError's.
    return loadProblem().c_str();
}

// SDL_ttf brings SDL in as its own dependency: the same, already loaded, library. Whoever
// calls a font function learns why it failed from SDL_GetError, as from SDL_ttf itself.
void* ttf() {
    // The lambda puts the whole sequence under one static, so it runs once: SDL, then SDL_ttf,
    // then the error text. The sdl call inside has a static of its own, so the two do not block
    // each other.
    static void* lib = [] {
        // SDL_ttf cannot work without SDL, and stopping here leaves the reason for SDL's failure
        // in loadProblem. The cast is for the compiler: a lambda with no stated return type must
        // return one type throughout, and a bare nullptr is not a void*.
        if (!sdl()) return static_cast<void*>(nullptr);
        // If this fails, SDL is loaded all the same, so the SDL_GetError forwarder asks the
        // library and not loadProblem; the text has to be put into SDL's own error. SDL_SetError
        // has no forwarder here and is looked up directly, and "%s" keeps a percent sign in the
        // text from being read as a format.
        void* l = open("libSDL2_ttf-2.0.so.0");
        if (!l)
            if (auto say = real<int (*)(const char*, ...)>(sdl(), "SDL_SetError"))
                say("%s", notLoaded());
        // A null is kept too, so the message is set once, at the first font call. Later ones
        // return their failure values without setting it again, and another SDL error may have
        // replaced it by then.
        return l;
    }();
    return lib;
}

}  // namespace

// Each forwarder looks its function up once; the parentheses keep any macro of the same name
// out.
#define FORWARD(lib, ret, name, params, args, failed) \
    extern "C" ret(name) params {                     \
        using F = ret(*) params;                      \
        static const F f = real<F>(lib(), #name);     \
        return f ? f args : failed;                   \
    }
// With nothing to return there is no failure value: without the library the call does nothing.
// Results handed back through pointers then stay as the caller had them, so w and h set to 0
// before SDL_GetWindowSize are still 0 after it. params and args bring their own parentheses,
// which keep their commas from splitting them into more macro arguments.
#define FORWARD_VOID(lib, name, params, args)     \
    extern "C" void(name) params {                \
        using F = void(*) params;                 \
        static const F f = real<F>(lib(), #name); \
        if (f) f args;                            \
    }

// FORWARD's last argument is what a caller gets without the library: null for an object, -1 for a
// status where SDL returns 0 on success, 0 or SDL_FALSE for a count or a flag.
// SDL_GetPerformanceFrequency gives 1, so dividing by it works, and SDL_PollEvent 0, which ends an
// event loop. The value is worked out only when needed and after the load was tried, so
// SDL_GetError reads a reason already written. Where SDL's usual name is a macro, the function
// behind it is listed, as SDL_UpperBlit for SDL_BlitSurface.
FORWARD(sdl, SDL_PixelFormat*, SDL_AllocFormat, (Uint32 pixel_format), (pixel_format), nullptr)
FORWARD_VOID(sdl, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
FORWARD(sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
        (Uint32 flags, int width, int height, int depth, Uint32 format),
        (flags, width, height, depth, format), nullptr)
FORWARD(sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
        (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
        (pixels, width, height, depth, pitch, format), nullptr)
FORWARD(sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
        (window, index, flags), nullptr)
FORWARD(sdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface), nullptr)
FORWARD(sdl, SDL_Texture*, SDL_CreateTexture,
        (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
        (renderer, format, access, w, h), nullptr)
FORWARD(sdl, SDL_Texture*, SDL_CreateTextureFromSurface,
        (SDL_Renderer * renderer, SDL_Surface* surface), (renderer, surface), nullptr)
FORWARD(sdl, SDL_Window*, SDL_CreateWindow,
        (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags),
        nullptr)
FORWARD_VOID(sdl, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
FORWARD_VOID(sdl, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
FORWARD_VOID(sdl, SDL_DestroyWindow, (SDL_Window * window), (window))
FORWARD_VOID(sdl, SDL_FreeFormat, (SDL_PixelFormat * format), (format))
FORWARD_VOID(sdl, SDL_FreeSurface, (SDL_Surface * surface), (surface))
FORWARD_VOID(sdl, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller))
FORWARD(sdl, SDL_GameControllerAxis, SDL_GameControllerGetAxisFromString, (const char* str), (str),
        SDL_CONTROLLER_AXIS_INVALID)
FORWARD(sdl, SDL_GameControllerButton, SDL_GameControllerGetButtonFromString, (const char* str),
        (str), SDL_CONTROLLER_BUTTON_INVALID)
FORWARD(sdl, SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * gamecontroller),
        (gamecontroller), nullptr)
FORWARD(sdl, const char*, SDL_GameControllerName, (SDL_GameController * gamecontroller),
        (gamecontroller), nullptr)
FORWARD(sdl, SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index),
        nullptr)
FORWARD(sdl, char*, SDL_GetClipboardText, (void), (), nullptr)
FORWARD(sdl, const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
FORWARD(sdl, const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
FORWARD(sdl, int, SDL_GetDisplayDPI, (int displayIndex, float* ddpi, float* hdpi, float* vdpi),
        (displayIndex, ddpi, hdpi, vdpi), -1)
FORWARD(sdl, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect),
        (displayIndex, rect), -1)
FORWARD(sdl, const char*, SDL_GetError, (void), (), notLoaded())
FORWARD(sdl, SDL_Keycode, SDL_GetKeyFromName, (const char* name), (name), SDLK_UNKNOWN)
FORWARD(sdl, const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")
FORWARD(sdl, Uint64, SDL_GetPerformanceCounter, (void), (), 0)
FORWARD(sdl, Uint64, SDL_GetPerformanceFrequency, (void), (), 1)
FORWARD(sdl, SDL_Texture*, SDL_GetRenderTarget, (SDL_Renderer * renderer), (renderer), nullptr)
FORWARD(sdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info),
        (renderer, info), -1)
FORWARD(sdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
        (renderer, w, h), -1)
FORWARD(sdl, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)
FORWARD(sdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
FORWARD_VOID(sdl, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
FORWARD(sdl, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window), nullptr)
FORWARD(sdl, SDL_bool, SDL_HasIntersection, (const SDL_Rect* A, const SDL_Rect* B), (A, B),
        SDL_FALSE)
FORWARD(sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
FORWARD(sdl, SDL_bool, SDL_IntersectRect, (const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result),
        (A, B, result), SDL_FALSE)
FORWARD(sdl, SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)
FORWARD(sdl, int, SDL_LockTexture,
        (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
        (texture, rect, pixels, pitch), -1)
FORWARD(sdl, Uint32, SDL_MapRGBA,
        (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (format, r, g, b, a),
        0)
FORWARD(sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice,
        (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
         int allowed_changes),
        (device, iscapture, desired, obtained, allowed_changes), 0)
FORWARD_VOID(sdl, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
FORWARD(sdl, int, SDL_PollEvent, (SDL_Event * event), (event), 0)
FORWARD(sdl, int, SDL_QueryTexture,
        (SDL_Texture * texture, Uint32* format, int* access, int* w, int* h),
        (texture, format, access, w, h), -1)
FORWARD_VOID(sdl, SDL_QuitSubSystem, (Uint32 flags), (flags))
FORWARD(sdl, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
FORWARD(sdl, int, SDL_RenderCopy,
        (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
         const SDL_Rect* dstrect),
        (renderer, texture, srcrect, dstrect), -1)
FORWARD(sdl, int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
        (renderer, rect), -1)
FORWARD(sdl, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer), -1)
FORWARD(sdl, int, SDL_RenderGeometry,
        (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
         int num_vertices, const int* indices, int num_indices),
        (renderer, texture, vertices, num_vertices, indices, num_indices), -1)
FORWARD_VOID(sdl, SDL_RenderGetLogicalSize, (SDL_Renderer * renderer, int* w, int* h),
             (renderer, w, h))
FORWARD_VOID(sdl, SDL_RenderGetScale, (SDL_Renderer * renderer, float* scaleX, float* scaleY),
             (renderer, scaleX, scaleY))
FORWARD_VOID(sdl, SDL_RenderGetViewport, (SDL_Renderer * renderer, SDL_Rect* rect),
             (renderer, rect))
FORWARD(sdl, SDL_Window*, SDL_RenderGetWindow, (SDL_Renderer * renderer), (renderer), nullptr)
FORWARD_VOID(sdl, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
FORWARD(sdl, int, SDL_RenderReadPixels,
        (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
        (renderer, rect, format, pixels, pitch), -1)
FORWARD(sdl, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
        (renderer, rect), -1)
FORWARD(sdl, int, SDL_RenderSetVSync, (SDL_Renderer * renderer, int vsync), (renderer, vsync), -1)
FORWARD(sdl, int, SDL_SetClipboardText, (const char* text), (text), -1)
FORWARD(sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
FORWARD(sdl, SDL_bool, SDL_SetHintWithPriority,
        (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority),
        SDL_FALSE)
FORWARD(sdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
        (renderer, blendMode), -1)
FORWARD(sdl, int, SDL_SetRenderDrawColor,
        (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a), -1)
FORWARD(sdl, int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture),
        (renderer, texture), -1)
FORWARD(sdl, int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode),
        (surface, blendMode), -1)
FORWARD(sdl, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),
        (texture, blendMode), -1)
FORWARD(sdl, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),
        (texture, scaleMode), -1)
FORWARD(sdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
FORWARD_VOID(sdl, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
FORWARD(sdl, int, SDL_SoftStretch,
        (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect),
        (src, srcrect, dst, dstrect), -1)
FORWARD(sdl, int, SDL_SoftStretchLinear,
        (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, const SDL_Rect* dstrect),
        (src, srcrect, dst, dstrect), -1)
FORWARD_VOID(sdl, SDL_StartTextInput, (void), ())
FORWARD_VOID(sdl, SDL_StopTextInput, (void), ())
FORWARD_VOID(sdl, SDL_UnlockTexture, (SDL_Texture * texture), (texture))
FORWARD(sdl, int, SDL_UpdateTexture,
        (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
        (texture, rect, pixels, pitch), -1)
FORWARD(sdl, int, SDL_UpperBlit,
        (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
        (src, srcrect, dst, dstrect), -1)
FORWARD(sdl, Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
FORWARD_VOID(sdl, SDL_free, (void* mem), (mem))
FORWARD(sdl, int, SDL_strcasecmp, (const char* str1, const char* str2), (str1, str2),
        strcasecmp(str1, str2))
FORWARD_VOID(ttf, TTF_CloseFont, (TTF_Font * font), (font))
FORWARD(ttf, int, TTF_FontAscent, (const TTF_Font* font), (font), 0)
FORWARD(ttf, int, TTF_FontHeight, (const TTF_Font* font), (font), 0)
FORWARD(ttf, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch), 0)
FORWARD(ttf, int, TTF_Init, (void), (), -1)
FORWARD(ttf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize), nullptr)
FORWARD_VOID(ttf, TTF_Quit, (void), ())
FORWARD(ttf, SDL_Surface*, TTF_RenderUTF8_Blended,
        (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg), nullptr)
FORWARD(ttf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
        (TTF_Font * font, const char* text, SDL_Color fg, Uint32 wrapLength),
        (font, text, fg, wrapLength), nullptr)
FORWARD_VOID(ttf, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline))
FORWARD_VOID(ttf, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))
FORWARD(ttf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
        (font, text, w, h), -1)

#undef FORWARD
#undef FORWARD_VOID
