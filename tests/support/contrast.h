#pragma once
// Contrast as the web's accessibility guidelines measure it: the relative luminance of two
// colours, (lighter + 0.05) / (darker + 0.05), from 1 (the same) to 21 (black on white).

#include <algorithm>
#include <cmath>

namespace support {

inline double luminance(double r, double g, double b) {  // channels 0..1
    auto lin = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

inline double contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

}  // namespace support
