// Sampling a route's points and stepping through the samples.
#include "map/movement/route_player.h"

#include <algorithm>
#include <cmath>

#include "map/geometry/map_geometry.h"
#include "map/movement/move_range.h"
#include "map/sequence/map_effect_layer.h"
#include "rules/squads/terrain_tables.h"

namespace {

// Turns a route's points into evenly spaced samples and plays them back. Build cuts each step in
// two at its midpoint, walks the pieces at a fixed spacing to fill samples_, and adds a sample
// exactly on the end point. Step moves index_ over the samples and starts the effects it passes,
// so it does nothing until Build has run. The pieces live in one static list shared by all
// players, so two builds must not overlap.
constexpr int32_t kCellPixels = 64;
constexpr float kHeightOverrideScale = 0.25f;
// The third value of a 2D position.
constexpr float kFlatHeight = 1.0f;

struct RoutePosition {
    float v[3];
};

// One stretch of the route: from `from` to `to`, the facing and effect its samples take, and the cell whose terrain
// picks their layer.
struct RoutePiece {
    RoutePosition from;
    RoutePosition to;
    int32_t facing;
    int32_t effectId;
    int16_t cellX;
    int16_t cellY;
    double length;
};

// Cell 3 starts at pixel 192, so its centre is 224.
constexpr float CellCentre(int32_t cell) { return static_cast<float>(cell * kCellPixels + kCellPixels / 2); }

RoutePosition PointPosition(const RoutePoint& point, bool threeD) {
    if (!threeD) return {{CellCentre(point.x), CellCentre(point.y), kFlatHeight}};
    // An override of 0 is a real height; only negative values fall back to the cell's own. An
    // override of 6 gives 1.5.
    const float height = point.heightOverride >= 0 ? static_cast<float>(point.heightOverride) * kHeightOverrideScale
                                                   : GetCellHeight(point.x, point.y);
    return {{CellCentre(point.x), height, CellCentre(point.y)}};
}

RoutePosition Midpoint(const RoutePoint& a, const RoutePoint& b, const RoutePosition& pa, const RoutePosition& pb,
                       bool threeD) {
    if (!threeD) {
        // The average of both centres: for columns 2 and 3, (2 + 3 + 1) * 64 / 2 = 192, the border
        // between the cells.
        return {{static_cast<float>((a.x + b.x + 1) * kCellPixels / 2),
                 static_cast<float>((a.y + b.y + 1) * kCellPixels / 2), kFlatHeight}};
    }
    // Taking the higher end puts the whole height change in one half: a climb is finished at the
    // midpoint, and a drop begins there.
    return {{(pa.v[0] + pb.v[0]) / 2.0f, std::max(pa.v[1], pb.v[1]), (pa.v[2] + pb.v[2]) / 2.0f}};
}

double Distance(const RoutePosition& a, const RoutePosition& b) {
    const double dx = b.v[0] - a.v[0];
    const double dy = b.v[1] - a.v[1];
    const double dz = b.v[2] - a.v[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Class 0: 2 with a move state, else 0; class 1: 1 with a move state, else 0; any other class: 1.
uint8_t SampleLayer(int32_t x, int32_t y, int32_t moveState) {
    const TerrainRow* row = GetCellTerrainRecord(x, y);
    // A cell without a terrain record counts as class 1.
    const int32_t terrainClass = row != nullptr ? row->terrainClass : 1;
    if (terrainClass == 0) return moveState != 0 ? 2 : 0;
    if (terrainClass == 1) return moveState != 0 ? 1 : 0;
    return 1;
}

// The pieces of the last route built (storage kept between routes).
std::vector<RoutePiece>& Pieces() {
    static std::vector<RoutePiece> pieces;
    return pieces;
}

}  // namespace

void RoutePlayer::Clear() {
    samples_.clear();
    capacity_ = 0;
    index_ = 0;
    done_ = true;
}

void RoutePlayer::Build(std::span<const RoutePoint> points, bool threeD, int32_t moveState, int32_t speed) {
    Clear();
    threeD_ = threeD;
    speed_ = speed > 0 ? speed : kRouteDefaultSpeed;
    if (points.empty()) return;
    const RoutePoint& last = points.back();
    endX_ = last.x;
    endY_ = last.y;
    done_ = false;

    std::vector<RoutePiece>& pieces = Pieces();
    pieces.clear();
    double total = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const RoutePoint& a = points[i];
        const RoutePoint& b = points[i + 1];
        const RoutePosition pa = PointPosition(a, threeD);
        const RoutePosition pb = PointPosition(b, threeD);
        const RoutePosition mid = Midpoint(a, b, pa, pb, threeD);
        // Both halves face the way of the step into b. The first takes a's effect and terrain; b's
        // own effect waits for the next step's first half or the final sample.
        pieces.push_back({pa, mid, b.facing, a.effectId, a.x, a.y, Distance(pa, mid)});
        pieces.push_back({mid, pb, b.facing, -1, b.x, b.y, Distance(mid, pb)});
        total += pieces[pieces.size() - 2].length + pieces.back().length;
    }
    const RoutePosition end = PointPosition(last, threeD);
    pieces.push_back({end, end, last.facing, last.effectId, last.x, last.y, 0.0});

    // One flat step of 64 units gives 26 + 3 = 29; the loop below makes 27 samples and the end
    // adds one, so the reserve holds them.
    capacity_ = static_cast<int32_t>(total / kRouteSampleSpacing) + 3;
    samples_.reserve(static_cast<size_t>(capacity_));
    size_t piece = 0;
    double pieceStart = 0;
    int32_t lastEffect = -1;
    for (int32_t k = 0;; ++k) {
        const double at = static_cast<double>(k) * kRouteSampleSpacing;
        if (at >= total) break;
        // May pass several pieces at once, such as the empty halves between two equal points. The
        // bound keeps the index on the closing piece at the latest.
        while (piece + 1 < pieces.size() && at >= pieceStart + pieces[piece].length) {
            pieceStart += pieces[piece].length;
            ++piece;
        }
        const RoutePiece& p = pieces[piece];
        const double t = p.length > 0 ? (at - pieceStart) / p.length : 0.0;
        RouteSample sample{};
        for (int axis = 0; axis < 3; ++axis) {
            sample.position[axis] = static_cast<float>(p.from.v[axis] + (p.to.v[axis] - p.from.v[axis]) * t);
        }
        sample.facing = static_cast<uint8_t>(p.facing);
        sample.layer = SampleLayer(p.cellX, p.cellY, moveState);
        // Only the first sample of a stretch carries the effect, so it starts once. The second
        // half's -1 resets lastEffect, so the next point can start the same effect again.
        sample.effectId = p.effectId != lastEffect ? p.effectId : -1;
        sample.effectSlot = -1;
        lastEffect = p.effectId;
        samples_.push_back(sample);
    }
    // The spaced samples stop short of the total length, so this one puts the squad exactly on the
    // end point. A route of one point consists of this sample alone.
    RouteSample final{};
    for (int axis = 0; axis < 3; ++axis) final.position[axis] = end.v[axis];
    final.facing = static_cast<uint8_t>(last.facing);
    final.layer = SampleLayer(last.x, last.y, moveState);
    final.effectId = last.effectId;
    final.effectSlot = -1;
    samples_.push_back(final);
}

bool RoutePlayer::Step(int32_t advance) {
    if (samples_.empty()) return false;
    const auto lastIndex = static_cast<int32_t>(samples_.size()) - 1;
    const int32_t from = index_;
    // The division truncates on each call: at speed 48 an advance of 1 moves one sample, an
    // advance of 2 moves three.
    index_ = advance <= 0 ? lastIndex : index_ + advance * speed_ / kRouteDefaultSpeed;
    if (index_ >= lastIndex) {
        index_ = lastIndex;
        done_ = true;
    }
    // Starts at the old index so that the effect of sample 0 is not missed. A jump to the end
    // starts all the effects still waiting on the way.
    for (int32_t i = from; i <= index_; ++i) {
        RouteSample& sample = samples_[static_cast<size_t>(i)];
        if (sample.effectId < 0) continue;
        const float pixelY = threeD_ ? sample.position[2] : sample.position[1];
        const CellPoint cell = PixelToCell(sample.position[0], pixelY);
        float x = 0;
        float height = 0;
        float z = 0;
        // The effect is placed at the position of the sample's cell, not at the sample itself.
        GetMapCellWorldPosition(cell.x, cell.y, x, height, z);
        sample.effectSlot = GetMapEffectLayer().start(sample.effectId, x, height, z, true);
        // The next step's loop visits this index again, so without clearing the effect would start
        // twice.
        sample.effectId = -1;
    }
    return !done_;
}
