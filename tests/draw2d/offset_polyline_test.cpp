#include "draw2d/renderer2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<PolylinePoint> Points(std::initializer_list<std::pair<float, float>> xy) {
    std::vector<PolylinePoint> points;
    for (const auto& [x, y] : xy) points.push_back({x, y, 7.0f, 9.0f});
    return points;
}

void ExpectPoints(const std::vector<PolylinePoint>& actual, std::initializer_list<std::pair<float, float>> expected) {
    ASSERT_EQ(actual.size(), expected.size());
    std::size_t i = 0;
    for (const auto& [x, y] : expected) {
        EXPECT_NEAR(actual[i].x, x, 1e-5f) << i;
        EXPECT_NEAR(actual[i].y, y, 1e-5f) << i;
        ++i;
    }
}

TEST(OffsetPolylineTest, TheUnitSquareMovesInwardByTheDistance) {
    const std::vector<PolylinePoint> square = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    std::vector<PolylinePoint> out(square.size());
    EXPECT_EQ(OffsetPolyline(out.data(), square.data(), 5, 0.1f, 1.0f), 5);
    ExpectPoints(out, {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}, {0.1f, 0.1f}});
    // The ratio scales the vertical move: 0.1 / 0.5.
    EXPECT_EQ(OffsetPolyline(out.data(), square.data(), 5, 0.1f, 0.5f), 5);
    EXPECT_NEAR(out[1].y, 0.2f, 1e-5f);
    EXPECT_NEAR(out[1].x, 0.9f, 1e-5f);
}

TEST(OffsetPolylineTest, TwoPointsOrNoDistanceComeBackUnchanged) {
    const std::vector<PolylinePoint> line = Points({{0, 0}, {1, 1}});
    const std::vector<PolylinePoint> square = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    std::vector<PolylinePoint> out(5);
    EXPECT_EQ(OffsetPolyline(out.data(), line.data(), 2, 0.5f, 1.0f), 2);
    ExpectPoints({out.begin(), out.begin() + 2}, {{0, 0}, {1, 1}});
    EXPECT_EQ(OffsetPolyline(out.data(), square.data(), 5, 0.0f, 1.0f), 5);
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_EQ(out[2].z, 7.0f);  // the rest of each point is copied along
}

TEST(OffsetPolylineTest, ParallelSegmentsMeetAtTheEndOfTheFirst) {
    // A straight run: consecutive segments are parallel, so each corner is the end of the earlier offset segment.
    const std::vector<PolylinePoint> run = Points({{0, 0}, {1, 0}, {2, 0}, {0, 0}});
    std::vector<PolylinePoint> out(run.size());
    EXPECT_EQ(OffsetPolyline(out.data(), run.data(), 4, 0.25f, 1.0f), 4);
    EXPECT_NEAR(out[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(out[1].y, 0.25f, 1e-5f);
    // The last segment runs back: parallel to the first again, the closing point is its end.
    EXPECT_NEAR(out[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(out[3].y, -0.25f, 1e-5f);
    EXPECT_EQ(out[0].x, out[3].x);
    EXPECT_EQ(out[0].y, out[3].y);
}

TEST(OffsetPolylineTest, LongPolylinesAreOffsetLikeShortOnes) {
    // A closed regular polygon of 80 points, offset inward: every point moves towards the centre.
    constexpr int kCount = 80;
    std::vector<PolylinePoint> ring(kCount);
    for (int i = 0; i < kCount; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i % (kCount - 1)) / (kCount - 1);
        ring[static_cast<std::size_t>(i)] = {std::cos(angle), std::sin(angle), 0, 0};
    }
    std::vector<PolylinePoint> out(kCount);
    EXPECT_EQ(OffsetPolyline(out.data(), ring.data(), kCount, 0.1f, 1.0f), kCount);
    for (int i = 0; i < kCount; ++i) {
        const float radius = std::hypot(out[static_cast<std::size_t>(i)].x, out[static_cast<std::size_t>(i)].y);
        EXPECT_NEAR(radius, 0.9f, 0.01f) << i;
    }
}

}  // namespace
