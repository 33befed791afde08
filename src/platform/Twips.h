// Layout is kept in twips; pixels are twips divided by the screen's twips per pixel,
// rounded to the nearest whole number with halves going to the even neighbour.
#pragma once
#include <cmath>

inline int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));  // the default FP rounding mode is half-to-even
}

inline int TwipsToPixels(double twips, double twipsPerPixel) {
    return RoundHalfEven(twips / twipsPerPixel);
}
