/*
 * Tells the game about its host and supplies its time and chance. Clock has two states: on system
 * time, now reads the operating system; after set, it returns the set time plus the seconds that
 * advance has added. describeHost leaves uniqueIdentifier empty, and loadOrCreateId returns an
 * identifier for the caller to use.
 */
#include "platform/core/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace engine {

Device Device::describeHost() {
    Device d;
    utsname u{};
    if (uname(&u) == 0) {
        d.model = std::string("Desktop ") + u.machine;
        d.operatingSystem = std::string(u.sysname) + " " + u.release;
    }
    // The system language comes from the locale, as the player set it.
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string loc;
    // The first variable that is set and not empty wins, in the order of precedence POSIX gives
    // them.
    for (auto* v : vars)
        if (const char* s = std::getenv(v); s && *s) {
            loc = s;
            break;
        }
    static const struct {
        const char* code;
        const char* name;
    } names[] = {{"en", "English"}, {"de", "German"},     {"fr", "French"},  {"es", "Spanish"},
                 {"it", "Italian"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"},
                 {"zh", "Chinese"}, {"ko", "Korean"},     {"cs", "Czech"},   {"nl", "Dutch"},
                 {"pl", "Polish"},  {"tr", "Turkish"},    {"ar", "Arabic"},  {"hi", "Hindi"}};
    d.systemLanguage = "English";
    // A prefix match: "de_DE.UTF-8" gives German, while "C" or no locale keeps English.
    for (auto& n : names)
        if (loc.rfind(n.code, 0) == 0) d.systemLanguage = n.name;
    return d;
}

std::string Device::loadOrCreateId(const std::string& file) {
    {
        // The inner block closes this stream before the file is written again below. Anything but
        // 32 lower-case hex digits is replaced.
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && id.size() == 32 &&
            id.find_first_not_of("0123456789abcdef") == std::string::npos)
            return id;
    }
    std::random_device rd;
    std::string id;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        id += hex[rd() % 16];
    // With ec a failure does not throw; it shows when the file cannot be opened, and the new id is
    // then returned unsaved.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << id << "\n";
    if (!out) log::warn("could not store the installation id in ", file);
    return id;
}

DateTime Clock::now() const {
    // Adding the total to the fixed start rounds to ticks once, so rounding does not pile up frame
    // by frame.
    if (fixed_) return fixed_->addSeconds(elapsed_);
    auto tp = std::chrono::system_clock::now();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch()).count();
    std::time_t secs = std::time_t(us / 1'000'000);
    std::tm local{};
    localtime_r(&secs, &local);
    DateTime t = DateTime::fromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour, local.tm_min, local.tm_sec, local.tm_gmtoff);
    // fromFields takes whole seconds. A microsecond is 10 ticks, so 250,000 of them add 2,500,000.
    t.ticks += (us % 1'000'000) * 10;
    return t;
}

void Clock::set(DateTime local) {
    fixed_ = local;
    elapsed_ = 0;
}

void Clock::advance(double s) {
    if (fixed_) elapsed_ += s;
}

Random::Random() : gen_(std::random_device{}()) {}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: range(0, 3) gives 0, 1 or 2. An empty
    // range has returned above without drawing a number.
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(gen_);
}

float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
}

}  // namespace engine
