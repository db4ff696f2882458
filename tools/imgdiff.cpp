// haldrune-imgdiff: compares two PNG pictures with a per-channel tolerance
// and a cap on the share of differing pixels. Writes a diff picture on request.
//
//   haldrune-imgdiff EXPECTED ACTUAL [--tolerance N] [--max-fraction F] [--diff OUT.png]
//
// Exits 0 when they match, 1 when they differ, 2 on bad input.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/display/bitmap.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: haldrune-imgdiff EXPECTED ACTUAL [--tolerance N] [--max-fraction F] [--diff "
                     "OUT.png]\n";
        return 2;
    }
    // Both limits are inclusive: a channel may be off by 24, and 1 pixel in 100 may differ by
    // more.
    int tolerance = 24;
    double maxFraction = 0.01;
    std::string diffPath;
    // Options come as pairs of name and value after the two pictures, hence the step of two.
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string o = argv[i];
        if (o == "--tolerance")
            tolerance = std::atoi(argv[i + 1]);
        else if (o == "--max-fraction")
            maxFraction = std::atof(argv[i + 1]);
        else if (o == "--diff")
            diffPath = argv[i + 1];
        else {
            std::cerr << "haldrune-imgdiff: unknown option " << o << "\n";
            return 2;
        }
    }
    auto a = platform::BitmapData::fromPng(argv[1]);
    auto b = platform::BitmapData::fromPng(argv[2]);
    if (!a || !b) {
        std::cerr << "haldrune-imgdiff: cannot read " << (!a ? argv[1] : argv[2]) << "\n";
        return 2;
    }
    // The loops below read both pictures at the same coordinates, so the sizes must agree first. A
    // mismatch counts as a difference, not as bad input.
    if (a->width() != b->width() || a->height() != b->height()) {
        std::cout << "size differs: " << a->width() << "x" << a->height() << " vs " << b->width() << "x"
                  << b->height() << "\n";
        return 1;
    }
    platform::BitmapData diff(a->width(), a->height(), false, 0xFF000000);
    long differing = 0;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x) {
            uint32_t p = a->getPixel32(x, y), q = b->getPixel32(x, y);
            int worst = 0;
            // Takes the four bytes of a pixel in turn and keeps the largest gap, not the sum.
            // 0xFF102030 against 0xFF103050 has gaps of 32, 16, 0 and 0, so worst is 32 and the
            // pixel counts at the default tolerance. The casts to int come before the subtraction
            // because unsigned values would wrap.
            for (int s = 0; s < 32; s += 8) {
                int d = std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
                if (d > worst) worst = d;
            }
            if (worst > tolerance) {
                ++differing;
                diff.fillRect({double(x), double(y), 1, 1}, 0xFFFF0000);
            }
        }
    }
    double fraction = double(differing) / (double(a->width()) * a->height());
    std::printf("%ld of %d pixels differ (%.4f%%)\n", differing, a->width() * a->height(), fraction * 100);
    // Written even when the pictures match closely enough, but not when their sizes differ, as
    // that case has already returned.
    if (!diffPath.empty()) diff.writePng(diffPath);
    // With the default cap, 100 differing pixels in a 100x100 picture still match and 101 do not.
    return fraction <= maxFraction ? 0 : 1;
}
