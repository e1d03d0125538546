#include "app/FrameCentring.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

TEST(FrameCentringTest, AFramedWindowIsCentredAgainByItsFrameUnlessItWasMoved) {
    // A 832 × 560 window centred by its client area on a 1440 × 900 screen; the manager's frame adds 1
    // on three sides and a 20-high title bar, 834 × 581, which centred stands at (303, 159).
    const QRect area(0, 0, 1440, 900);
    const QPoint placed(304, 170);
    const QRect bare(placed, QSize(832, 560));
    const auto framedAt = [](QPoint client) {
        return std::pair(QRect(client - QPoint(1, 20), QSize(834, 581)), QRect(client, QSize(832, 560)));
    };
    const auto clientStays = framedAt(placed);
    const auto frameStays = framedAt(placed + QPoint(1, 20));
    const auto moved = framedAt(QPoint(520, 330));
    const std::pair unframed(bare, bare);
    const QPoint centred(303, 159);
    const struct {
        const char* what;
        std::vector<std::pair<QRect, QRect>> looks; // frame and client at each exposure
        std::optional<QRect> area;
        std::optional<QPoint> to; // at the last look
    } rows[] = {
        {"framed at the first exposure, the client where it was placed", {clientStays}, area, centred},
        {"framed at the first exposure, the frame where it was placed", {frameStays}, area, centred},
        {"framed only at the second exposure", {unframed, clientStays}, area, centred},
        {"moved by the user before its frame came", {moved}, area, std::nullopt},
        {"never framed: three looks, then taken as it is",
         {unframed, unframed, unframed},
         area,
         std::nullopt},
        {"framed but on no screen", {clientStays}, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WindowRules::FrameCentring rule(placed);
        for (size_t i = 0; i + 1 < row.looks.size(); ++i) {
            EXPECT_EQ(rule.look(row.looks[i].first, row.looks[i].second, row.area), std::nullopt) << i;
            EXPECT_FALSE(rule.isDone()) << i;
        }
        EXPECT_EQ(rule.look(row.looks.back().first, row.looks.back().second, row.area), row.to);
        EXPECT_TRUE(rule.isDone());
        // Once done it moves nothing, whatever the next exposure shows: the user's own moves stay.
        EXPECT_EQ(rule.look(clientStays.first, clientStays.second, area), std::nullopt);
    }
}
