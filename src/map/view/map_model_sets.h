// The map view's three model sets: the map's own models and their instances (from the map file), the six cursor
// models and the two compass models, each with its light; their loading, per-frame steps, drawing and release.
#pragma once
#include <array>
#include <cstdint>

#include "map/view/map_file.h"
#include "map/view/map_model_instance.h"

namespace mapview {

// The draw group, spin and texture animations of one map model instance.
struct MapAnimationBlock {
    int32_t drawGroup = 0;
    SpinRecord spin;
    std::array<TextureOffsetAnim, 4> textures;
};

// Draw group of a map file record: 0 and 1 stay, anything else is 2.
int32_t MapDrawGroup(int32_t recordGroup);

struct MapModelSet {
    int32_t mapNumber = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::array<collada::ColladaData*, kMapFileMaxModels> models{};
    int32_t modelCount = 0;
    std::array<MapModelInstance, kMapFileMaxInstances> instances;
    std::array<MapAnimationBlock, kMapFileMaxInstances> blocks;
    int32_t instanceCount = 0;
    MapLight light;
    bool loaded = false;
    MapFile file;
};

// Every instance reset, the light at (5000, 5000, 5000) in white, nothing loaded.
void ResetMapModelSet(MapModelSet& set, int32_t mapNumber);
// Reads map m's map file (a file that cannot be read or is refused ends the program with the load-failure message),
// loads its models (one that fails stays null, its instances draw nothing) and fills one instance per kept record.
void LoadMapModels(MapModelSet& set, int32_t mapNumber);
// Fills the set from a read file and its models (the loader's second half).
void ApplyMapFile(MapModelSet& set, const MapFile& file);
void StepMapModels(MapModelSet& set);
// Cull setting 1, the set's light, then every instance of the group (0, 1 or 2) in order, each after its texture
// offsets: animations 0 and 1 into the renderer's first slot when either is active, 2 and 3 into the second.
void DrawMapModels(const MapModelSet& set, int32_t group);
void ReleaseMapModelSet(MapModelSet& set);

// A set of fixed models with plain instances (the cursor's six, the compass's two).
template <std::size_t N>
struct FixedModelSet {
    int32_t mapNumber = 0;
    std::array<collada::ColladaData*, N> models{};
    std::array<MapModelInstance, N> instances;
    MapLight light;
};
inline constexpr std::size_t kCursorModelCount = 6;
inline constexpr std::size_t kCompassModelCount = 2;
using CursorModelSet = FixedModelSet<kCursorModelCount>;
using CompassModelSet = FixedModelSet<kCompassModelCount>;
inline constexpr std::array<const char*, kCursorModelCount> kCursorModelPaths = {
    "MapTop/cursor_col/vcur_01a.dae", "MapTop/cursor_col/vcur_02a.dae", "MapTop/cursor_col/vcur_02b.dae",
    "MapTop/cursor_col/vcur_02c.dae", "MapTop/cursor_col/vcur_02d.dae", "MapTop/cursor_col/vcur_02e.dae"};
inline constexpr std::array<const char*, kCompassModelCount> kCompassModelPaths = {
    "MapTop/Compass/Compass_01a_win.dae", "MapTop/Compass/Compass_01b_win.dae"};

// Loading a fixed model that fails ends the program with the load-failure message. Cursor instances stand at scale
// 0.5 under a light at (500, 1000, 0) of colour (128, 128, 128, 255); compass instances at scale 0.4 under a white
// light at (0, 1000, 0).
void LoadCursorModels(CursorModelSet& set, int32_t mapNumber);
void LoadCompassModels(CompassModelSet& set, int32_t mapNumber);
template <std::size_t N>
void StepFixedModels(FixedModelSet<N>& set) {
    for (MapModelInstance& instance : set.instances) instance.Step();
}
void SetCursorModelPosition(CursorModelSet& set, int32_t n, float x, float y, float z);
// Cull setting 1, the set's light, instance n.
void DrawCursorModel(const CursorModelSet& set, int32_t n);
// The same after turning compass instance n about y to 180 - the camera's yaw (degrees, normalised).
void DrawCompassModel(CompassModelSet& set, int32_t n, float normalizedYaw);
// Instances first, then the models.
template <std::size_t N>
void ReleaseFixedModelSet(FixedModelSet<N>& set) {
    for (MapModelInstance& instance : set.instances) instance.Release();
    for (collada::ColladaData*& model : set.models) {
        ReleaseMapModel(model);
        model = nullptr;
    }
}

}  // namespace mapview
