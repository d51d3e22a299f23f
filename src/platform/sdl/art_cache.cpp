/*
 * Names a cache file by a hash over the art table, the program file and the fonts, and reads or
 * writes the packed art in it. cachedArt is the way in: it returns what loadArt accepts, and
 * otherwise paints and packs, leaving the writing to a later saveCachedArt. saveArt and loadArt
 * mirror each other field by field, so a change to one needs the same in the other and a new
 * kFormat. They must also cut the data into the same pieces, the header and then each page,
 * because the checksum depends on where the pieces end.
 */
#include "platform/sdl/art_cache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {
// Eight letters without a closing zero, so sizeof is just the bytes written and compared.
constexpr char kMagic[8] = {'P', 'L', 'I', 'M', 'B', 'A', 'R', 'T'};
// 2: the art packed into pages, as uploaded.
constexpr uint32_t kFormat = 2;

// FNV-1a on bytes for the version.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    // The length goes in after the letters; otherwise "ab" then "c" would hash like "a" then "bc".
    void add(std::string_view s) {
        add(s.data(), s.size());
        add(uint64_t(s.size()));
    }
    void add(uint64_t v) { add(&v, sizeof v); }
};

// The checksum over megabytes of pixels, fed piece by piece as the file is written or read:
// four words at a time in lanes of their own, so that it costs little more than reading them.
class Checksum {
  public:
    // Each call starts from the last one's result, so order and cuts both count. A piece of 40
    // bytes takes one round of 32 bytes through the four lanes, then folds the lanes together,
    // then adds the last 8 bytes singly.
    void add(const void* data, size_t n) {
        auto* p = static_cast<const uint8_t*>(data);
        uint64_t lane[4] = {h_, h_ ^ 1, h_ ^ 2, h_ ^ 3};
        size_t i = 0;
        for (; i + 32 <= n; i += 32)
            for (int k = 0; k < 4; ++k) {
                uint64_t w;
                // Copied rather than read through a cast pointer, since the data may not be
                // aligned for 64-bit words.
                std::memcpy(&w, p + i + 8 * size_t(k), 8);
                lane[k] = (lane[k] ^ w) * 0xff51afd7ed558ccdull;
                lane[k] ^= lane[k] >> 32;
            }
        // Starting from the length means that even an empty piece changes the sum.
        uint64_t h = n;
        for (uint64_t l : lane)
            h = (h ^ l) * 0xc4ceb9fe1a85ec53ull;
        for (; i < n; ++i)
            h = (h ^ p[i]) * 0xc4ceb9fe1a85ec53ull;
        h_ = h ^ (h >> 29);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x9E3779B97F4A7C15ull;
};

// Stamps a file by path, size and time of last change without reading it. What cannot be queried
// counts as 0, so a missing file still gives a steady stamp.
void fileStamp(Fnv& f, const fs::path& p) {
    std::error_code ec;
    f.add(p.string());
    auto size = fs::file_size(p, ec);
    f.add(ec ? uint64_t(0) : uint64_t(size));
    auto time = fs::last_write_time(p, ec);
    f.add(ec ? uint64_t(0) : uint64_t(time.time_since_epoch().count()));
}

// The header (everything but the pixels) is built in memory; the pages go out from where
// they are.
struct Writer {
    // Numbers go out in the machine's own byte order and Reader takes them back likewise. A text
    // is its length in 4 bytes, then its letters: "coin" takes 8 bytes.
    std::string out;
    void u32(uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
    void u64(uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }
    void text(const std::string& s) {
        u32(uint32_t(s.size()));
        out += s;
    }
};

// Reads a file piece by piece, straight into where each piece goes, and sums what it read as
// the writer summed it: the header in one piece, then page by page.
class Reader {
  public:
    // The size given leaves out the 8 checksum bytes at the end, so left() reaches 0 when the last
    // page has been read.
    Reader(std::FILE* f, uint64_t size) : f_(f), left_(size) {}
    bool ok() const { return ok_; }
    uint64_t left() const { return left_; }
    // Header bytes are gathered, not summed at once: saveArt sums its header as one piece, and
    // many small pieces would give another sum.
    bool take(void* dst, size_t k) {
        if (!read(dst, k)) return false;
        header_.append(static_cast<const char*>(dst), k);
        return true;
    }
    bool takePage(void* dst, size_t k) {
        endHeader();
        if (!read(dst, k)) return false;
        sum_.add(dst, k);
        return true;
    }
    // After a failed read the value means nothing. ok() then stays false, so a caller may read
    // several fields and check once.
    uint32_t u32() {
        uint32_t v = 0;
        take(&v, 4);
        return v;
    }
    uint64_t u64() {
        uint64_t v = 0;
        take(&v, 8);
        return v;
    }
    std::string text() {
        uint32_t k = u32();
        // Checked before the string is made, so a damaged length cannot ask for gigabytes.
        if (!ok_ || left_ < k) {
            ok_ = false;
            return {};
        }
        std::string s(k, '\0');
        take(s.data(), k);
        return s;
    }
    uint64_t sum() {
        endHeader();
        return sum_.value();
    }

  private:
    // Runs before each page and before the sum, but has something to add only the first time; the
    // test for empty matters because adding an empty piece would alter the sum.
    void endHeader() {
        if (!header_.empty()) sum_.add(header_.data(), header_.size());
        header_.clear();
    }
    bool read(void* dst, size_t k) {
        // The assignment is meant: it records the failure for good and returns false.
        if (!ok_ || left_ < k || std::fread(dst, 1, k, f_) != k) return ok_ = false;
        left_ -= k;
        return true;
    }
    std::FILE* f_;
    uint64_t left_;
    bool ok_ = true;
    std::string header_;
    Checksum sum_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Version 255 gives art-00000000000000ff.bin. saveCachedArt finds older files by the "art-" in
// front.
fs::path fileFor(const fs::path& dir, uint64_t version) {
    char name[32];
    std::snprintf(name, sizeof name, "art-%016llx.bin", static_cast<unsigned long long>(version));
    return dir / name;
}

bool fail(std::string* why, std::string what) {
    if (why) *why = std::move(what);
    return false;
}

// Lets loadArt give its reason and return nullopt in one statement; why may be null.
std::nullopt_t none(std::string* why, std::string what) {
    fail(why, std::move(what));
    return std::nullopt;
}
}  // namespace

fs::path defaultCacheDir() {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return fs::path(x) / "plimbo";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".cache" / "plimbo";
    return {};
}

uint64_t artVersion() {
    Fnv f;
    f.add(uint64_t(kFormat));
    for (const ArtEntry& e : artTable()) {
        f.add(e.name);
        f.add(e.atlas);
        // Two numbers in one word: 768 x 288 becomes 0x0000030000000120. The cast to uint32_t
        // keeps a negative lower half from spilling into the upper one.
        f.add(uint64_t(e.width) << 32 | uint32_t(e.height));
        f.add(uint64_t(e.args.world) << 32 | uint32_t(e.args.index));
        f.add(uint64_t(e.tiles));
    }
    // The painters are code: a program built anew may paint differently.
    std::error_code ec;
    fileStamp(f, fs::read_symlink("/proc/self/exe", ec));
    for (const fs::path& font : artFontFiles())
        fileStamp(f, font);
    return f.h;
}

std::optional<ArtPages> loadArt(const fs::path& file, uint64_t version, std::string* why) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return none(why, "no file");
    const auto size = fs::file_size(file, ec);
    if (ec || !fs::is_regular_file(file, ec)) return none(why, "unreadable");
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return none(why, "unreadable");
    // Pages are read in whole, past stdio's buffer.
    std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 16);
    // The size is unsigned, so subtracting 8 from a shorter file would wrap to a huge number; with
    // 0 the first read fails instead.
    Reader r(f.get(), size < 8 ? 0 : size - 8);
    char magic[sizeof kMagic];
    if (!r.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return none(why, "not an art cache");
    // The checksum is told last, but a file of another version or table is not read through.
    const uint32_t format = r.u32();
    const uint64_t stored = r.u64();
    ArtPages art;
    art.pageSize = int(r.u32());
    const uint32_t pages = r.u32();
    const auto& table = artTable();
    const uint32_t pictures = r.u32();
    // When this is false both loops are skipped, as the rest of the file may be laid out
    // differently.
    bool sameTable = r.ok() && format == kFormat && stored == version && pictures == table.size();
    for (uint32_t i = 0; sameTable && i < pages && r.ok(); ++i) {
        int w = int(r.u32()), h = int(r.u32());
        // A number above INT_MAX turns negative in the cast and is caught here too. The upper
        // bound of 16384 a side keeps a page within 1 GiB.
        if (w <= 0 || h <= 0 || w > 1 << 14 || h > 1 << 14)
            return none(why, "damaged (a page of " + std::to_string(w) + "x" + std::to_string(h) +
                                 " pixels)");
        art.packed.pageSizes.push_back({w, h});
    }
    for (uint32_t i = 0; sameTable && i < pictures && r.ok(); ++i) {
        const ArtEntry& e = table[i];
        std::string name = r.text(), atlas = r.text();
        int w = int(r.u32()), h = int(r.u32());
        // Braces evaluate from left to right, unlike the arguments of a call, so the numbers are
        // read in the order they were written.
        PackedRect at{int(r.u32()), int(r.u32()), int(r.u32())};
        sameTable = name == e.name && atlas == e.atlas && w == e.width && h == e.height;
        // The picture must lie wholly inside its page: 96 pixels wide at x = 1000 would end at
        // 1096 and is refused in a page 1024 wide.
        if (sameTable && (at.page < 0 || uint32_t(at.page) >= pages || at.x < 0 || at.y < 0 ||
                          at.x + w > art.packed.pageSizes[size_t(at.page)].first ||
                          at.y + h > art.packed.pageSizes[size_t(at.page)].second))
            return none(why, "damaged (" + name + " lies outside its page)");
        art.packed.at.push_back(at);
        art.pictures.push_back({&e, w, h});
    }
    // Asked first, because after a failed read the other fields are not to be relied on and would
    // give a misleading reason.
    if (!r.ok()) return none(why, "cut short");
    if (format != kFormat || stored != version) return none(why, "of another version");
    if (!sameTable) return none(why, "of another art table");
    uint64_t bytes = 0;
    for (auto [w, h] : art.packed.pageSizes)
        bytes += uint64_t(w) * uint64_t(h) * sizeof(uint32_t);
    // The pages must fill what is left exactly, and this is settled before memory is taken for
    // them: one page of 2048 x 2048 needs 16777216 bytes.
    if (bytes != r.left()) return none(why, "cut short");
    for (auto [w, h] : art.packed.pageSizes) {
        auto& px = art.pixels.emplace_back(size_t(w) * size_t(h));
        if (!r.takePage(px.data(), px.size() * sizeof(uint32_t))) return none(why, "cut short");
    }
    uint64_t sum = 0;
    // The stored sum lies beyond what Reader counts, so it is read directly and is not part of the
    // sum itself.
    if (r.left() != 0 || std::fread(&sum, 1, 8, f.get()) != 8 || sum != r.sum())
        return none(why, "damaged (its checksum does not match)");
    return art;
}

bool saveArt(const fs::path& file, uint64_t version, const ArtPages& art, std::string* why) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.u32(kFormat);
    w.u64(version);
    w.u32(uint32_t(art.pageSize));
    w.u32(uint32_t(art.packed.pageSizes.size()));
    w.u32(uint32_t(art.pictures.size()));
    for (auto [pw, ph] : art.packed.pageSizes) {
        w.u32(uint32_t(pw));
        w.u32(uint32_t(ph));
    }
    // pictures[i] and packed.at[i] describe the same picture, and loadArt expects them in table
    // order.
    for (size_t i = 0; i < art.pictures.size(); ++i) {
        const auto& pic = art.pictures[i];
        const PackedRect& at = art.packed.at[i];
        w.text(pic.entry->name);
        w.text(pic.entry->atlas);
        w.u32(uint32_t(pic.width));
        w.u32(uint32_t(pic.height));
        w.u32(uint32_t(at.page));
        w.u32(uint32_t(at.x));
        w.u32(uint32_t(at.y));
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // In the same folder as the target, since a rename cannot cross file systems.
    fs::path tmp = file;
    tmp += ".tmp";
    {
        File f(std::fopen(tmp.c_str(), "wb"));
        if (!f) return fail(why, "cannot write " + tmp.string());
        Checksum sum;
        // Each call is one piece of the checksum, so the header must go in a single call and each
        // page in one of its own.
        auto put = [&](const void* p, size_t n) {
            sum.add(p, n);
            return std::fwrite(p, 1, n, f.get()) == n;
        };
        bool ok = put(w.out.data(), w.out.size());
        for (const auto& px : art.pixels)
            ok = ok && put(px.data(), px.size() * sizeof(uint32_t));
        const uint64_t total = sum.value();
        ok = ok && std::fwrite(&total, 1, 8, f.get()) == 8;
        // fclose comes first in the test so that the file is closed even after a failed write, and
        // its result counts because buffered data may fail only now. release() keeps the File from
        // closing it again.
        if (std::fclose(f.release()) != 0 || !ok) {
            fs::remove(tmp, ec);
            return fail(why, "cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) return fail(why, "cannot rename " + tmp.string() + ": " + ec.message());
    return true;
}

ArtPages cachedArt(const fs::path& dir, int threads, bool* stale) {
    if (stale) *stale = false;
    if (dir.empty()) return packArt(paintArt(threads));
    const uint64_t version = artVersion();
    const fs::path file = fileFor(dir, version);
    std::string why;
    if (auto art = loadArt(file, version, &why)) return std::move(*art);
    std::error_code ec;
    // A missing file is the normal case on a first start or after a new build, whose version has
    // another name, so only a file that was there and refused is logged.
    if (fs::exists(file, ec))
        log::warn("art: the cache ", file.string(), " is ", why, "; painting");
    if (stale) *stale = true;
    return packArt(paintArt(threads));
}

void saveCachedArt(const fs::path& dir, const ArtPages& art) {
    const uint64_t version = artVersion();
    // Goes by the "art-" prefix, so leftover temporary files and a refused file of this same
    // version go too. A folder that does not exist yet yields no entries here and is created by
    // saveArt.
    std::error_code ec;
    // Older versions are of no more use.
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind("art-", 0) == 0) fs::remove(entry.path(), ec);
    std::string why;
    if (!saveArt(fileFor(dir, version), version, art, &why)) log::warn("art: not cached: ", why);
}

}  // namespace engine::sdl
