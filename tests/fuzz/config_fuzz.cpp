// The config file: any bytes read as settings and messages, never a crash.
// fuzz-link: plimbo_core
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/core/configuration.h"
#include "platform/core/log.h"

// Input bytes go through a real file because readFile takes a path; the defaults are in place
// before it is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps fuzzers running side by side off each other's file.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("plimbo-config-fuzz-" + std::to_string(getpid()) + ".conf");
    static bool quiet = (engine::log::setSink([](engine::log::Level, std::string_view) {}), true);
    (void)quiet;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before readFile opens the path.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::Configuration c;
    c.setDefault("server", "http://127.0.0.1:8077/");
    c.setDefault("http.connectTimeout", "5");
    c.setDefault("http.totalTimeout", "20");
    c.readFile(file);
    (void)c.urlProblems();
    (void)c.endpoint("savescore.aspx");
    (void)c.getNumber("http.totalTimeout", 20);
    for (auto& [k, v] : c.all())
        (void)c.setFromArgument(k + "=" + v);
    return 0;
}
