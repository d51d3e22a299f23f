/*
 * Gives the settings tests a private directory and whole-file byte access, so a test can compare a
 * store's file before and after and find the copies moved aside next to it.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace settings_test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "plimbo-settings-XXXXXX").string();
    // mkdtemp overwrites the six X's in tmpl, so the real name is known only after it succeeds.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is reported here instead of thrown out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::filesystem::path> setAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        auto name = e.path().filename().string();
        // A -wal file moved along with its store does not count as a second copy.
        if (name.starts_with(file.filename().string() + ".corrupt-") && !name.ends_with("-wal"))
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace settings_test
