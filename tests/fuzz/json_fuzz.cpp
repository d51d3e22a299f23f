// The JSON reader that scene files and script values go through: any bytes give a value or a
// JsonError, and what it gives is safe to copy, print and measure.
#include <cstdint>
#include <string_view>

#include "platform/core/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        nlohmann::json v = engine::parseJson(text, 64);
        nlohmann::json copy = v;
        if (engine::jsonDepth(copy) > 64) __builtin_trap();
        (void)copy.dump();
        (void)engine::jsonExcerpt(copy, 40);
    } catch (const engine::JsonError& e) {
        (void)engine::excerpt(e.what(), 40);
    }
    return 0;
}
