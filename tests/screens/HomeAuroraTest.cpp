// Where the aurora's circles drift, and where they stand still.
#include "screens/HomeAurora.h"

#include <gtest/gtest.h>
#include <numbers>

// The resting places are fractions of the size: 1000 × 460 puts the first centre at (220, 197.8).
// An empty size must give plain zeros.
TEST(AuroraCentres, StandAtTheirRestingPlacesAtTimeZero) {
    for (const QSizeF size : {QSizeF(1000, 460), QSizeF(300, 460), QSizeF(0, 0)}) {
        const AuroraCentres at = AuroraCentres::at(0, size);
        EXPECT_NEAR(at.first.x(), 0.22 * size.width(), 1e-9) << size.width();
        EXPECT_NEAR(at.first.y(), 0.43 * size.height(), 1e-9) << size.width();
        EXPECT_NEAR(at.second.x(), 0.79 * size.width(), 1e-9) << size.width();
        EXPECT_NEAR(at.second.y(), 0.25 * size.height(), 1e-9) << size.width();
    }
}

// At this size the first centre moves 60 either side of x = 220, while the second rests at 790,
// the right edge of its range.
TEST(AuroraCentres, StayWithinTheirRangesAndReachTheirEdges) {
    const QSizeF size(1000, 400);
    // Steps of 0.37 s over ten minutes cover about twelve turns of the 0.13 wave.
    for (double t = 0; t < 600; t += 0.37) {
        const AuroraCentres at = AuroraCentres::at(t, size);
        EXPECT_GE(at.first.x(), 160 - 1e-9) << t;
        EXPECT_LE(at.first.x(), 280 + 1e-9) << t;
        EXPECT_GE(at.first.y(), 0.27 * 400 - 1e-9) << t;
        EXPECT_LE(at.first.y(), 0.43 * 400 + 1e-9) << t;
        EXPECT_GE(at.second.x(), 650 - 1e-9) << t;
        EXPECT_LE(at.second.x(), 790 + 1e-9) << t;
        EXPECT_GE(at.second.y(), 0.18 * 400 - 1e-9) << t;
        EXPECT_LE(at.second.y(), 0.32 * 400 + 1e-9) << t;
    }
    constexpr double pi = std::numbers::pi;
    // The stepped loop can miss an exact peak, so these two times, about 12.1 s and 28.6 s, are
    // worked out to hit an edge.
    EXPECT_NEAR(AuroraCentres::at(pi / 2 / 0.13, size).first.x(), 280, 1e-9) << "sin(0.13 t) = 1";
    EXPECT_NEAR(AuroraCentres::at(pi / 0.11, size).first.y(), 0.27 * 400, 1e-9) << "cos(0.11 t) = -1";
}
