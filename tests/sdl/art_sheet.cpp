// Writes every painted picture onto one contact sheet (PNG), to look at the art by eye:
//   sdl_art_sheet out.png [name-prefix [zoom]]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/art.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/png.h"

using namespace engine::sdl;

// Paints all the art, drops the pictures whose names lack the given prefix, enlarges the rest if
// asked, and lays them out left to right in rows on a sheet 2048 pixels wide. The places are
// worked out first, because the sheet's height is known only after the last row. A checkerboard
// goes down before the pictures are blended over it. The exit code is 1 when the PNG cannot be
// written.
int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "art_sheet.png";
    auto t0 = std::chrono::steady_clock::now();
    auto art = paintArt();
    if (argc > 2)
        std::erase_if(art,
                      [&](const PaintedArt& a) { return a.entry->name.rfind(argv[2], 0) != 0; });
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("painted the art in %.1f ms; %zu pictures on the sheet\n", ms, art.size());

    // atoi gives 0 for text that is no number, and max turns that or a negative zoom into 1.
    const int zoom = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    if (zoom > 1)
        for (auto& a : art) {
            Image big(a.image.width * zoom, a.image.height * zoom);
            for (int y = 0; y < big.height; ++y)
                for (int x = 0; x < big.width; ++x)
                    big.at(x, y) = a.image.at(x / zoom, y / zoom);
            a.image = std::move(big);
        }
    const int width = 2048, gap = 6;
    int x = 0, y = 0, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (auto& a : art) {
        // Starts a new row when the picture would cross the right edge: at x 2000, a picture 100
        // wide would end at 2100, so it moves to x 0, below the tallest picture of the old row
        // plus the gap.
        if (x + a.image.width > width) x = 0, y += rowH + gap, rowH = 0;
        at.push_back({x, y});
        x += a.image.width + gap;
        rowH = std::max(rowH, a.image.height);
    }
    Image sheet(width, y + rowH);
    Canvas c(sheet);
    // Grey squares of 16 pixels make the transparent parts of a picture visible.
    for (int yy = 0; yy < sheet.height; yy += 16)
        for (int xx = 0; xx < width; xx += 16)
            c.rect(float(xx), float(yy), 16, 16,
                   ((xx + yy) / 16) % 2 ? rgb(200, 200, 200) : rgb(230, 230, 230));
    for (size_t i = 0; i < art.size(); ++i)
        for (int py = 0; py < art[i].image.height; ++py)
            for (int px = 0; px < art[i].image.width; ++px) {
                Rgba p = art[i].image.at(px, py);
                c.blend(at[i].first + px, at[i].second + py,
                        {float(p.r) / 255, float(p.g) / 255, float(p.b) / 255, float(p.a) / 255},
                        1);
            }
    std::string why;
    if (!writePng(out, sheet, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out);
    return 0;
}
