// The art kept on disk: a file read back gives the same pages and places, and every kind of bad
// file is told apart, refused and painted over, never drawn from.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/art_cache.h"
#include "support/engine_fixture.h"

namespace {
namespace fs = std::filesystem;
using engine::sdl::ArtPages;

// Packed art is saved to a temporary folder, read back and compared with the art in memory, first
// through saveArt and loadArt, then through the cachedArt and saveCachedArt pair. The reference
// art is painted once, on first use, and shared read-only by the tests. For the refusals, each
// table entry spoils a good file in its own way and names the reason loadArt must give.
const ArtPages& painted() {
    static const ArtPages art = engine::sdl::packArt(engine::sdl::paintArt());
    return art;
}

// The counts are compared before the loop, because it reads both lists with the same index. Entry
// i of packed.at is the place of picture i.
bool samePictures(const ArtPages& a, const ArtPages& b) {
    if (a.pageSize != b.pageSize || a.pixels != b.pixels ||
        a.packed.pageSizes != b.packed.pageSizes || a.pictures.size() != b.pictures.size())
        return false;
    for (size_t i = 0; i < a.pictures.size(); ++i) {
        const auto &p = a.pictures[i], &q = b.pictures[i];
        const auto &at = a.packed.at[i], &bt = b.packed.at[i];
        if (p.entry != q.entry || p.width != q.width || p.height != q.height ||
            at.page != bt.page || at.x != bt.x || at.y != bt.y)
            return false;
    }
    return true;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string.
std::string bytesOf(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& f, const std::string& bytes) {
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
}

struct BadFile {
    const char* name;
    // Gets the path of a good file written just before. A plain function pointer is enough because
    // the lambdas in the table capture nothing.
    void (*spoil)(const fs::path& file);
    uint64_t versionAsked;  // 0: the file's own
    const char* why;
};

const BadFile kBadFiles[] = {
    {"Missing", [](const fs::path& f) { fs::remove(f); }, 0, "no file"},
    {"NotACache", [](const fs::path& f) { write(f, "hello, this is some other file"); }, 0,
     "not an art cache"},
    {"OnePixelChanged",
     [](const fs::path& f) {
         std::string b = bytesOf(f);
         // Flips one bit in the middle of the file. The length stays the same, so the checksum has
         // to catch it.
         b[b.size() / 2] ^= 0x40;
         write(f, b);
     },
     0, "damaged (its checksum does not match)"},
    {"CutShort",
     [](const fs::path& f) {
         std::string b = bytesOf(f);
         write(f, b.substr(0, b.size() / 3));
     },
     0, "cut short"},
    {"CutInItsHeader",
     [](const fs::path& f) {
         std::string b = bytesOf(f);
         write(f, b.substr(0, 200));
     },
     0, "cut short"},
    {"APageOfImpossibleSize",
     [](const fs::path& f) {
         // The first page's width, after the magic, format, version, page size and counts.
         std::string b = bytesOf(f);
         const uint32_t huge = 1u << 30;
         // The offset adds up to 32: 8 bytes of magic, 4 of format, 8 of version, 4 of page size
         // and two counts of 4. The expected reason names the page and not the checksum, so the
         // size has to be judged first.
         b.replace(8 + 4 + 8 + 4 + 4 + 4, 4, reinterpret_cast<const char*>(&huge), 4);
         write(f, b);
     },
     0, "damaged (a page of 1073741824x"},
    {"OtherVersion", [](const fs::path&) {}, 12345, "of another version"},
    {"ADirectory",
     [](const fs::path& f) {
         // The file has to go first, since a directory cannot be created under a name that a file
         // holds.
         fs::remove(f);
         fs::create_directories(f);
     },
     0, "unreadable"},
};

class ArtCacheFile : public ::testing::TestWithParam<BadFile> {
  protected:
    coretest::DataDir dir;
};

// Uses the fixture for its folder only. A TEST_F has no parameter, so GetParam must not be called
// here.
TEST_F(ArtCacheFile, ReadsBackThePicturesItWasWritten) {
    fs::path f = dir.path() / "art.bin";
    std::string why;
    ASSERT_TRUE(engine::sdl::saveArt(f, 7, painted(), &why)) << why;
    auto back = engine::sdl::loadArt(f, 7, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(samePictures(*back, painted()));
}

TEST_P(ArtCacheFile, ABadFileIsRefusedWithItsReason) {
    const BadFile& c = GetParam();
    fs::path f = dir.path() / "art.bin";
    ASSERT_TRUE(engine::sdl::saveArt(f, 7, painted()));
    c.spoil(f);
    std::string why;
    // The file was saved as version 7. A 0 in the table asks for 7 again, while OtherVersion asks
    // for 12345 and so has an intact file refused.
    EXPECT_FALSE(engine::sdl::loadArt(f, c.versionAsked ? c.versionAsked : 7, &why));
    // rfind from position 0 can match only at the start, so the reason must begin with the
    // expected words.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
}

INSTANTIATE_TEST_SUITE_P(Files, ArtCacheFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArtCache, ADamagedCacheIsPaintedAgainAndWrittenAnew) {
    coretest::DataDir dir;
    bool stale = false;
    auto first = engine::sdl::cachedArt(dir.path(), 0, &stale);
    EXPECT_TRUE(stale) << "nothing cached yet";
    EXPECT_TRUE(samePictures(first, painted()));
    engine::sdl::saveCachedArt(dir.path(), first);
    fs::path file;
    // The full file name is chosen by the cache, so the test finds the file by its prefix.
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("art-", 0) == 0) file = e.path();
    ASSERT_FALSE(file.empty());
    write(file, bytesOf(file).substr(0, 100));

    auto again = engine::sdl::cachedArt(dir.path(), 0, &stale);
    EXPECT_TRUE(stale) << "a damaged file is not drawn from";
    EXPECT_TRUE(samePictures(again, painted()));
    engine::sdl::saveCachedArt(dir.path(), again);
    // stale was true before this call, so the check below also shows that cachedArt clears the
    // flag when the rewritten file is good.
    auto warm = engine::sdl::cachedArt(dir.path(), 0, &stale);
    EXPECT_FALSE(stale);
    EXPECT_TRUE(samePictures(warm, painted()));
}

}  // namespace
