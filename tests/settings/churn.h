#pragma once
// The kill test's workload: heavy, changing writes that are the same for a given seed and
// frame, so the test can rebuild exactly what the store must hold after any frame.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace churn {

// Holds the number of the last frame applied; written in every frame.
inline constexpr std::string_view kFrameKey = "churn_frame";
inline constexpr int kKeys = 300;
// A deleteAll now and then, followed by writes in the same frame.
inline constexpr int kClearEvery = 997;

std::string keyName(int k);
// "key:frame:checksum": a text value names its key and frame and proves itself whole.
std::string textValue(const std::string& key, int frame);
// Empty when text is a whole value for key, else what is wrong with it.
std::string checkText(const std::string& key, std::string_view text);

// Frame frame's writes: deletes, text and int sets on a random share of the keys.
void applyFrame(engine::Settings& s, uint32_t seed, int frame);

}  // namespace churn
