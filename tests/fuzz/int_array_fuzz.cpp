// The stored form of int arrays ("LevelArray"): what decodes encodes to a text that decodes to
// the same bytes, an array read back is the array written, and any stored text reads as an
// array or as missing, never a crash.
// fuzz-link: plimbo_settings
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "platform/settings/base64.h"
#include "platform/settings/int_array.h"
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::log::setSink([](engine::log::Level, std::string_view) {}), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = engine::base64::decode(text)) {
        if (engine::base64::decode(engine::base64::encode(*bytes)) != bytes) __builtin_trap();
    }
    auto s = engine::Settings::openInMemory();
    s->setString("LevelArray", text);
    if (auto levels = engine::getIntArray(*s, "LevelArray")) {
        engine::setIntArray(*s, "copy", *levels);
        if (engine::getIntArray(*s, "copy") != levels) __builtin_trap();
    }
    return 0;
}
