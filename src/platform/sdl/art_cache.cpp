#include "platform/sdl/art_cache.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'P', 'L', 'I', 'M', 'B', 'A', 'R', 'T'};
constexpr uint32_t kFormat = 1;

// FNV-1a on bytes for the version; a word-wise mix for the checksum over megabytes.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(std::string_view s) {
        add(s.data(), s.size());
        add(uint64_t(s.size()));
    }
    void add(uint64_t v) { add(&v, sizeof v); }
};

uint64_t checksum(const uint8_t* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0xc4ceb9fe1a85ec53ull;
    return h;
}

void fileStamp(Fnv& f, const fs::path& p) {
    std::error_code ec;
    f.add(p.string());
    auto size = fs::file_size(p, ec);
    f.add(ec ? uint64_t(0) : uint64_t(size));
    auto time = fs::last_write_time(p, ec);
    f.add(ec ? uint64_t(0) : uint64_t(time.time_since_epoch().count()));
}

struct Writer {
    std::string out;
    void u32(uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
    void u64(uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }
    void text(const std::string& s) {
        u32(uint32_t(s.size()));
        out += s;
    }
};

struct Reader {
    const uint8_t* p;
    size_t n, at = 0;
    bool ok = true;
    bool take(void* dst, size_t k) {
        if (!ok || n - at < k) return ok = false;
        std::memcpy(dst, p + at, k);
        at += k;
        return true;
    }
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
        if (!ok || n - at < k) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p + at), k);
        at += k;
        return s;
    }
};

fs::path fileFor(const fs::path& dir, uint64_t version) {
    char name[32];
    std::snprintf(name, sizeof name, "art-%016llx.bin", static_cast<unsigned long long>(version));
    return dir / name;
}

bool fail(std::string* why, std::string what) {
    if (why) *why = std::move(what);
    return false;
}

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

std::optional<std::vector<PaintedArt>> loadArt(const fs::path& file, uint64_t version,
                                               std::string* why) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return none(why, "no file");
    std::string data;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in || !fs::is_regular_file(file, ec)) return none(why, "unreadable");
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        return none(why, std::string("unreadable (") + e.what() + ")");
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    if (data.size() < sizeof kMagic + 8 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return none(why, "not an art cache");
    uint64_t stored = 0;
    std::memcpy(&stored, bytes + data.size() - 8, 8);
    if (stored != checksum(bytes, data.size() - 8))
        return none(why, "damaged (its checksum does not match)");
    Reader r{bytes + sizeof kMagic, data.size() - sizeof kMagic - 8};
    if (r.u32() != kFormat || r.u64() != version) return none(why, "of another version");
    const auto& table = artTable();
    if (r.u32() != table.size()) return none(why, "of another art table");
    std::vector<PaintedArt> art;
    art.reserve(table.size());
    for (const ArtEntry& e : table) {
        std::string name = r.text(), atlas = r.text();
        int w = int(r.u32()), h = int(r.u32());
        if (!r.ok || name != e.name || atlas != e.atlas || w != e.width || h != e.height)
            return none(why, "of another art table");
        PaintedArt a{&e, Image(w, h)};
        if (!r.take(a.image.pixels.data(), a.image.pixels.size() * sizeof(Rgba)))
            return none(why, "cut short");
        art.push_back(std::move(a));
    }
    if (r.at != r.n) return none(why, "longer than its contents");
    return art;
}

bool saveArt(const fs::path& file, uint64_t version, const std::vector<PaintedArt>& art,
             std::string* why) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.u32(kFormat);
    w.u64(version);
    w.u32(uint32_t(art.size()));
    for (const PaintedArt& a : art) {
        w.text(a.entry->name);
        w.text(a.entry->atlas);
        w.u32(uint32_t(a.image.width));
        w.u32(uint32_t(a.image.height));
        w.out.append(reinterpret_cast<const char*>(a.image.pixels.data()),
                     a.image.pixels.size() * sizeof(Rgba));
    }
    w.u64(checksum(reinterpret_cast<const uint8_t*>(w.out.data()), w.out.size()));
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(w.out.data(), std::streamsize(w.out.size()));
        if (!out.flush()) return fail(why, "cannot write " + tmp.string());
    }
    fs::rename(tmp, file, ec);
    if (ec) return fail(why, "cannot rename " + tmp.string() + ": " + ec.message());
    return true;
}

std::vector<PaintedArt> cachedArt(const fs::path& dir, int threads, bool* stale) {
    if (stale) *stale = false;
    if (dir.empty()) return paintArt(threads);
    const uint64_t version = artVersion();
    const fs::path file = fileFor(dir, version);
    std::string why;
    if (auto art = loadArt(file, version, &why)) return std::move(*art);
    std::error_code ec;
    if (fs::exists(file, ec))
        log::warn("art: the cache ", file.string(), " is ", why, "; painting");
    if (stale) *stale = true;
    return paintArt(threads);
}

void saveCachedArt(const fs::path& dir, const std::vector<PaintedArt>& art) {
    const uint64_t version = artVersion();
    std::error_code ec;
    // Older versions are of no more use.
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind("art-", 0) == 0) fs::remove(entry.path(), ec);
    std::string why;
    if (!saveArt(fileFor(dir, version), version, art, &why)) log::warn("art: not cached: ", why);
}

}  // namespace engine::sdl
