#pragma once
// A fresh directory under /tmp, removed with everything in it at the end of the test.

#include <filesystem>
#include <string>
#include <vector>

namespace settings_test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
// The copies of a bad store that were moved aside ("<file>.corrupt-..."), in name order.
std::vector<std::filesystem::path> setAside(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace settings_test
