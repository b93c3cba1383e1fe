// Routes of squads and their movement jobs.
#include "map/movement/unit_route.h"

#include <array>
#include <cstdlib>

#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/unit_grid.h"
#include "map/movement/move_range.h"
#include "rules/squads/terrain_tables.h"

namespace {

using rask::mt::TagDun;

// Builds squads' routes and plays them through a table with one job per squad. Points come from
// the move search, walked back from the destination, or from a direct line of two points, and the
// job's RoutePlayer samples them. BuildUnitRoute and SetUnitPointList attach a job by setting the
// squad's movementJob; StepUnitRoute advances the route, writes each sample to the squad and frees
// the job at the end. Job lookups go through JobIndexOf, so a squad outside the manager gets none.
std::array<MovementJob, rask::mt::kTagCount> g_jobs;
// Scratch space that each BuildUnitRoute call overwrites. The route player keeps samples of its
// own, so nothing refers to these points after the build.
std::array<RoutePoint, kMapCellLimit> g_routePoints;

// The squad's entry in the job table; -1 for a squad that is not one of the manager's.
int32_t JobIndexOf(const TagDun* tag) {
    if (tag == nullptr || !rask::mt::TagManagerDun::Exists()) return -1;
    rask::mt::TagManagerDun* manager = rask::mt::TagManagerDun::Instance();
    // The pointer difference below is an index only for a squad in the manager's own array, so
    // this check must come first.
    if (!manager->Contains(tag)) return -1;
    return static_cast<int32_t>(tag - manager->At(0));
}

int32_t TerrainClassOf(const RoutePoint& point) {
    const TerrainRow* row = GetCellTerrainRecord(point.x, point.y);
    return row != nullptr ? row->terrainClass : 1;
}

// Onto water (class 1 or 2 to 0) the point itself gets the effect, off water (0 to 1 or 2) the point before it;
// only while the squad is not under water, or from space.
void MarkTerrainEffects(std::span<RoutePoint> points, int32_t layer) {
    for (size_t i = 1; i < points.size(); ++i) {
        const int32_t before = TerrainClassOf(points[i - 1]);
        const int32_t here = TerrainClassOf(points[i]);
        // The layer is the squad's at the start of the route and is not updated along it. With
        // layer 1 and classes 1, 0, 0, 1, points 1 and 2 get the effect; with layer 0 neither
        // does.
        if (layer == 0 && before != 2) continue;
        if (here == 0 && (before == 1 || before == 2)) points[i].effectId = kRouteWaterEffect;
        if (before == 0 && (here == 1 || here == 2)) points[i - 1].effectId = kRouteWaterEffect;
    }
}

RoutePoint MakePoint(int32_t kind, int32_t x, int32_t y, int32_t facing) {
    return RoutePoint{static_cast<int16_t>(kind), static_cast<int16_t>(x), static_cast<int16_t>(y), -1, -1, facing};
}

// The layer a route sample gives the squad, with its height offsets; layer 3 sets only the height offset.
void ApplyRouteLayer(TagMapState& state, uint8_t layer) {
    // Larger values, kRouteKeepLayer among them, must not index the offset tables.
    if (layer > 3) return;
    state.layer = layer;
    state.layerHeight = mapfx::kLayerHeightOffset[layer];
    if (layer < 3) state.layerOffset2 = mapfx::kLayerShadowOffset[layer];
}

}  // namespace

int32_t DirectionBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    if (dx == 0 && dy == 0) return kMoveNone;
    // Rows grow downwards, so a negative dy is up. A tie such as dx 3, dy -3 gives kMoveUp.
    if (std::abs(dy) >= std::abs(dx)) return dy < 0 ? kMoveUp : kMoveDown;
    return dx < 0 ? kMoveLeft : kMoveRight;
}

int32_t DirectionToCell(const TagDun* tag, int32_t x, int32_t y) {
    if (tag == nullptr) return kMoveNone;
    const TagMapState& state = tag->State();
    if (state.x == x && state.y == y) return state.facing;
    return DirectionBetween(state.x, state.y, x, y);
}

int32_t BuildRouteTo(TagDun* tag, int32_t x, int32_t y, uint32_t flags, std::span<RoutePoint> out) {
    uint32_t request = 0;
    if ((flags & kRouteInLastRange) != 0) request |= kMoveRequestInLastRange;
    if ((flags & kRouteCrossAll) != 0) request |= kMoveRequestCrossNoEntry | kMoveRequestCrossOthers;
    MoveRangeGrid grid;
    if (!RunSquadMoveSearch(tag, nullptr, MoveSearchMode::Route, 1, request, grid)) return -1;
    const int32_t startX = grid.startX;
    const int32_t startY = grid.startY;
    if (x == startX && y == startY) return 0;

    // Count the steps back to the start, then write the points from the destination backwards.
    const int32_t cells = grid.width * grid.height;
    // Counting first gives the index of the last point and leaves `out` untouched when the walk
    // fails or the route does not fit.
    int32_t steps = 0;
    for (int32_t cx = x, cy = y; cx != startX || cy != startY; ++steps) {
        const MoveRangeCell* cell = grid.At(cx, cy);
        // kMoveNone and above have no step to undo. A route without repeated cells has fewer steps
        // than the grid has cells, so the step limit ends a walk that runs in a circle.
        if (cell == nullptr || cell->remaining < 0 || cell->arrivedBy >= kMoveNone || steps >= cells) return -1;
        // arrivedBy is the direction of the step into the cell; subtracting it leads to the cell
        // before.
        cx -= kMoveStepX[cell->arrivedBy];
        cy -= kMoveStepY[cell->arrivedBy];
    }
    const int32_t count = steps + 1;
    if (count > static_cast<int32_t>(out.size())) return -1;
    int32_t cx = x;
    int32_t cy = y;
    for (int32_t i = steps; i > 0; --i) {
        // No null check is needed, as the counting walk has already visited these same cells.
        // Three steps fill points 3, 2 and 1 here, and the start goes into point 0 afterwards.
        const int32_t arrivedBy = grid.At(cx, cy)->arrivedBy;
        out[static_cast<size_t>(i)] = MakePoint(i == steps ? kRoutePointEnd : kRoutePointMiddle, cx, cy, arrivedBy);
        cx -= kMoveStepX[arrivedBy];
        cy -= kMoveStepY[arrivedBy];
    }
    out[0] = MakePoint(kRoutePointStart, startX, startY, kMoveNone);
    // Runs once all points are written, because leaving water marks the point before the change.
    MarkTerrainEffects(out.first(static_cast<size_t>(count)), tag->State().layer);
    return count;
}

bool BuildUnitRoute(TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags) {
    const int32_t index = JobIndexOf(tag);
    if (index < 0) return false;
    TagMapState& state = tag->State();
    int32_t count = 0;
    if ((flags & kRouteDirect) != 0) {
        const int32_t direction = DirectionBetween(state.x, state.y, x, y);
        // A direct route gets no terrain effects, and its start point already faces the
        // destination.
        g_routePoints[0] = MakePoint(kRoutePointStart, state.x, state.y, direction);
        g_routePoints[1] = MakePoint(kRoutePointEnd, x, y, direction);
        count = 2;
    } else {
        count = BuildRouteTo(tag, x, y, flags, g_routePoints);
        // Covers the squad's own cell (0) as well as a failed search (-1). The job and the squad's
        // pointer have not been touched yet.
        if (count <= 0) return false;
    }
    const std::span<RoutePoint> points(g_routePoints.data(), static_cast<size_t>(count));
    if ((flags & kRouteKeepFacing) != 0) {
        for (RoutePoint& point : points) point.facing = kMoveKeepFacing;
    }
    MovementJob& job = g_jobs[static_cast<size_t>(index)];
    job.route.Build(points, kRoutesInThreeD, rask::mt::GetTagMoveState(tag), speed);
    // A job holds either a route or a point list, so building one drops the other.
    job.pointList.clear();
    job.pointIndex = 0;
    state.movementJob = &job;
    return true;
}

bool StepUnitRoute(TagDun* tag, int32_t advance) {
    MovementJob* job = GetMovementJob(tag);
    if (job == nullptr) return false;
    // True for a job from SetUnitPointList, which has no route to play. The squad lets go of it,
    // but the list stays in the table.
    if (job->route.Samples().empty()) {
        ClearUnitRoute(tag);
        return false;
    }
    const bool running = job->route.Step(advance);
    const RouteSample& sample = job->route.Current();
    TagMapState& state = tag->State();
    mapfx::SetDrawingPosition(state, sample.position);
    if (sample.facing != kMoveKeepFacing) state.facing = sample.facing;
    if (sample.layer != kRouteKeepLayer) ApplyRouteLayer(state, sample.layer);
    if (running) return true;
    // The squad's cell changes only here, at the end of the route; until then only its drawing
    // position moves. The unit grid depends on the cell and is marked afterwards. `sample` must
    // not be used once FreeUnitRoute has cleared the samples.
    tag->SetMapXY(job->route.EndX(), job->route.EndY());
    MarkUnitGridOutOfDate();
    FreeUnitRoute(tag);
    return false;
}

bool SetUnitPointList(TagDun* tag, std::span<const MovementPathPoint> points) {
    const int32_t index = JobIndexOf(tag);
    if (index < 0) return false;
    MovementJob& job = g_jobs[static_cast<size_t>(index)];
    job.route.Clear();
    job.pointList.assign(points.begin(), points.end());
    job.pointIndex = 0;
    tag->State().movementJob = &job;
    return true;
}

MovementJob* GetMovementJob(TagDun* tag) {
    const int32_t index = JobIndexOf(tag);
    if (index < 0) return nullptr;
    MovementJob* own = &g_jobs[static_cast<size_t>(index)];
    return tag->State().movementJob == own ? own : nullptr;
}

void FreeUnitRoute(TagDun* tag) {
    if (tag == nullptr) return;
    // The lookup compares the squad's pointer with its own entry, so it has to run before the
    // pointer is cleared. A foreign pointer is dropped without being followed.
    if (MovementJob* job = GetMovementJob(tag); job != nullptr) {
        job->route.Clear();
        job->pointList.clear();
        job->pointIndex = 0;
    }
    tag->State().movementJob = nullptr;
}

void ClearUnitRoute(TagDun* tag) {
    if (tag != nullptr) tag->State().movementJob = nullptr;
}

void ResetMovementJobs() {
    // The squads' own pointers are left as they are. A squad still attached finds an empty route,
    // and its next StepUnitRoute detaches it.
    for (MovementJob& job : g_jobs) {
        job.route.Clear();
        job.pointList.clear();
        job.pointIndex = 0;
    }
}
