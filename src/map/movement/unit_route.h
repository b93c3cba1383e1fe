// Routes of squads: the route search (walked back from the destination), the direct two-point route, the effects at
// changes of terrain class, and the squad's movement job that plays the route. A squad's map state points at its job
// while it moves; the job lives in a table of one job per squad, so the pointer is only ever compared with the
// squad's own entry and never followed unless it is that entry (a pointer read from a save image is never used).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "map/movement/route_player.h"

namespace rask::mt {
class TagDun;
}

// BuildUnitRoute's flags: stay within the last range shown, every point keeps the squad's facing, a direct two-point
// route without search, cross no-entry cells and squads of other side groups.
inline constexpr uint32_t kRouteInLastRange = 0x4;
inline constexpr uint32_t kRouteKeepFacing = 0x8;
inline constexpr uint32_t kRouteDirect = 0x10;
inline constexpr uint32_t kRouteCrossAll = 0x20;
// The effect a route point gets where the route goes onto or off water.
inline constexpr int32_t kRouteWaterEffect = 3;
// Routes play in the 3D map's space: (pixel x, height, pixel y).
inline constexpr bool kRoutesInThreeD = true;

// A point of the point list the squad's map effect sequence walks on its own (four values per point).
struct MovementPathPoint {
    int16_t values[4];
};

// What a moving squad's map state points at: its route, and the point list with the index reached.
struct MovementJob {
    RoutePlayer route;
    std::vector<MovementPathPoint> pointList;
    int16_t pointIndex = 0;
};

// 4 for the same cell; the vertical direction when |dy| >= |dx|, else the horizontal one.
int32_t DirectionBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The same from the squad's cell; its facing for its own cell.
int32_t DirectionToCell(const rask::mt::TagDun* tag, int32_t x, int32_t y);

// The route search's points from the squad's cell to (x, y) (flags kRouteInLastRange and kRouteCrossAll apply):
// the number written into `out`, 0 when (x, y) is the squad's cell, -1 when no route exists or `out` is too short.
int32_t BuildRouteTo(rask::mt::TagDun* tag, int32_t x, int32_t y, uint32_t flags, std::span<RoutePoint> out);
// Builds the squad's route to (x, y) and its job; false (and no job) when no route exists.
bool BuildUnitRoute(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags);
// Advances the squad's route by `advance` (-1 jumps to the end) and puts the squad on the sample: position, facing
// (unless keep-facing), layer (unless kRouteKeepLayer). True while it runs; at the end the squad stands on the end
// cell, the job is released and the result is false. False without a job.
bool StepUnitRoute(rask::mt::TagDun* tag, int32_t advance);
// Gives the squad a job holding the point list (from its first point, no route): what the map effect sequence's
// point-list steps walk. False for a squad that is not one of the manager's.
bool SetUnitPointList(rask::mt::TagDun* tag, std::span<const MovementPathPoint> points);
// Releases the squad's job.
void FreeUnitRoute(rask::mt::TagDun* tag);
// Forgets the squad's job without releasing it (the next route reuses it).
void ClearUnitRoute(rask::mt::TagDun* tag);
// The squad's job, null when its map state points at none (or at anything other than its own job).
MovementJob* GetMovementJob(rask::mt::TagDun* tag);
// Every job released and forgotten.
void ResetMovementJobs();
