// The map view's model sets: the map file's models and instances, the cursor and the compass.
#include "map/view/map_model_sets.h"

#include <string>

#include "app/files/file_loader.h"
#include "base/fatal_error.h"
#include "graphics/model/model_section_reader.h"
#include "platform/os/log_sink.h"

namespace mapview {

namespace {

// The log gets the name and reason, while the fatal error shows only the general message. As it
// never returns, callers need no path after it.
[[noreturn]] void FailMapLoad(const std::string& what, const std::string& why) {
    plat::os::LogError("%s: %s", what.c_str(), why.c_str());
    FatalError("%s", kLoadErrorMessage);
}

template <std::size_t N>
void LoadFixedModels(FixedModelSet<N>& set, int32_t mapNumber, const std::array<const char*, N>& paths, float scale) {
    // Models already in the set are not released here, so an earlier load must be released first.
    set.mapNumber = mapNumber;
    for (std::size_t i = 0; i < N; ++i) {
        set.instances[i].Reset();
        // Unlike a stage model, a missing fixed model ends the program.
        if (const int32_t result = LoadMapModel(paths[i], &set.models[i]); result != 0) {
            FailMapLoad(paths[i], "the model cannot be loaded (" + std::to_string(result) + ")");
        }
        set.instances[i].Init(set.models[i]);
        // Set after Init, whose Reset puts the scale back to 1.
        set.instances[i].scale = {scale, scale, scale};
    }
}

void DrawFixedInstance(const MapLight& light, const MapModelInstance& instance) {
    // Cull mode and light are set for each draw because the renderer holds one of each for all the
    // model sets.
    SetMapCullMode(1);
    light.Apply();
    instance.Draw();
}

}  // namespace

// Both 5 and -1 give group 2, so drawing groups 0, 1 and 2 reaches all instances.
int32_t MapDrawGroup(int32_t recordGroup) { return recordGroup == 0 || recordGroup == 1 ? recordGroup : 2; }

// Clears the pointers without releasing anything, so a loaded set must go through
// ReleaseMapModelSet first.
void ResetMapModelSet(MapModelSet& set, int32_t mapNumber) {
    set.mapNumber = mapNumber;
    set.width = 0;
    set.height = 0;
    set.models = {};
    set.modelCount = 0;
    for (MapModelInstance& instance : set.instances) instance.Reset();
    set.blocks = {};
    set.instanceCount = 0;
    // The fourth position value set here lasts: ApplyMapFile takes only the first three from the
    // file.
    set.light = MapLight{{5000.0f, 5000.0f, 5000.0f, 0.0f}, {255, 255, 255, 255}};
    set.loaded = false;
    set.file = MapFile{};
}

// Reads and checks the map file, loads the models it names, then hands over to ApplyMapFile to
// place the instances. An unusable map file is fatal, but a model that fails to load is only
// logged.
void LoadMapModels(MapModelSet& set, int32_t mapNumber) {
    const std::string name = MapFileName(mapNumber);
    LoadResult result;
    if (LoadFileByName(sce::SampleUtil::Graphics::Collada::kModelArchivePath, name.c_str(), &result) != 0 ||
        result.buffer == nullptr) {
        FatalError("%s", kLoadErrorMessage);
    }
    MapFile file;
    std::string why;
    const bool read = ReadMapFile({result.buffer, result.size}, file, &why);
    // ReadMapFile has copied what it needs, so the buffer can go now; it must go before the check,
    // since FailMapLoad does not return.
    FreeLoadResult(&result);
    if (!read) FailMapLoad(name, why);
    if (file.skippedInstances > 0) {
        plat::os::LogError("%s: %d instance(s) name a model the file does not list; left out", name.c_str(),
                           file.skippedInstances);
    }
    set.mapNumber = mapNumber;
    for (std::size_t i = 0; i < file.modelNames.size(); ++i) {
        const std::string path = MapModelPath(mapNumber, file.modelNames[i]);
        // A failed load leaves null at this index. The slot is kept, so the model indexes in the
        // records still match.
        if (const int32_t loaded = LoadMapModel(path.c_str(), &set.models[i]); loaded != 0) {
            plat::os::LogError("%s: the model cannot be loaded (%d); its instances are not drawn", path.c_str(),
                               loaded);
        }
    }
    // Must follow the loop above, because it binds the instances to the pointers in set.models.
    ApplyMapFile(set, file);
}

void ApplyMapFile(MapModelSet& set, const MapFile& file) {
    set.file = file;
    set.width = file.image.width;
    set.height = file.image.height;
    // These counts are used without a further check; ReadMapFile has held them to 32 models and 64
    // instances.
    set.modelCount = static_cast<int32_t>(file.modelNames.size());
    set.instanceCount = static_cast<int32_t>(file.instances.size());
    for (std::size_t k = 0; k < file.instances.size(); ++k) {
        const MapInstanceRecord& record = file.instances[k];
        MapModelInstance& instance = set.instances[k];
        MapAnimationBlock& block = set.blocks[k];
        // A model that did not load leaves the instance without a scene: it is stepped and drawn as nothing.
        instance.Init(set.models[static_cast<std::size_t>(record.modelIndex)]);
        // Placement and animations are filled in after Init, which would reset them. A file scale
        // of 2 becomes 1.
        for (std::size_t i = 0; i < 3; ++i) {
            instance.position[i] = record.position[i];
            instance.scale[i] = record.scale[i] * 0.5f;
            instance.rotation[i] = record.rotation[i];
        }
        block.drawGroup = MapDrawGroup(record.drawGroup);
        // Clearing first switches off axes left from an earlier file; the texture records below
        // are cleared for the same reason.
        block.spin.Clear();
        for (int32_t axis = 0; axis < 3; ++axis) {
            if ((record.animFlags & MapSpinFlag(axis)) != 0) block.spin.SetAxis(axis, record.spinSpeed[axis]);
        }
        // The instance points into this set's own blocks, so a copied set would have instances
        // that still use the original's records.
        instance.SetSpin(&block.spin);
        for (int32_t n = 0; n < 4; ++n) {
            TextureOffsetAnim& anim = block.textures[static_cast<std::size_t>(n)];
            const MapTextureAnimRecord& source = record.textures[n];
            // Channel 2 of animation 1 is bit 3 + 6 + 2 = 11.
            const auto on = [&](int32_t channel) { return (record.animFlags & MapTextureChannelFlag(n, channel)) != 0; };
            anim.Clear();
            if (on(0)) anim.SetUScroll(source.uScrollSpeed);
            if (on(1)) anim.SetVScroll(source.vScrollSpeed);
            if (on(2)) anim.SetUWave(source.uWaveAmplitude, source.uWaveSpeed);
            if (on(3)) anim.SetVWave(source.vWaveAmplitude, source.vWaveSpeed);
            if (on(4)) anim.SetUConstant(source.uConstant);
            if (on(5)) anim.SetVConstant(source.vConstant);
            // Attached even with no channel on; ReadTextureAnim then answers 2, which
            // DrawMapModels counts as inactive.
            instance.SetTextureAnim(n, &anim);
        }
    }
    const MapFileLayout& image = file.image;
    set.light.position = {image.lightPosition[0], image.lightPosition[1], image.lightPosition[2],
                          set.light.position[3]};
    // Only the low byte counts: 511 gives 255, and 256 gives 0.
    for (std::size_t i = 0; i < 4; ++i) set.light.colour[i] = static_cast<uint8_t>(image.lightColour[i] & 0xFF);
    set.loaded = true;
}

// Steps the instances of all groups, so it belongs once in a frame, however many groups are drawn.
void StepMapModels(MapModelSet& set) {
    for (int32_t k = 0; k < set.instanceCount; ++k) set.instances[static_cast<std::size_t>(k)].Step();
}

void DrawMapModels(const MapModelSet& set, int32_t group) {
    SetMapCullMode(1);
    set.light.Apply();
    for (int32_t k = 0; k < set.instanceCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (set.blocks[index].drawGroup != group) continue;
        const MapModelInstance& instance = set.instances[index];
        // Each vector holds two animations as (u, v, u, v): 0 and 1 go to slot 0, 2 and 3 to slot
        // 1. Animation 3 thus fills elements 2 and 3 of pairs[1].
        std::array<float, 4> pairs[2] = {};
        bool active[2] = {false, false};
        for (int32_t n = 0; n < 4; ++n) {
            float u = 0;
            float v = 0;
            const bool on = ReadTextureAnim(instance, n, u, v) == 1;
            std::array<float, 4>& pair = pairs[n / 2];
            pair[static_cast<std::size_t>(2 * (n % 2))] = u;
            pair[static_cast<std::size_t>(2 * (n % 2) + 1)] = v;
            // One running animation is enough to send the pair; its idle partner contributes
            // zeros.
            active[n / 2] = active[n / 2] || on;
        }
        if (active[0]) SetMapTextureOffsets(0, pairs[0]);
        if (active[1]) SetMapTextureOffsets(1, pairs[1]);
        instance.Draw();
    }
}

void ReleaseMapModelSet(MapModelSet& set) {
    // Instances go before the models their scenes were made from. Walking all slots is harmless,
    // as Release on an empty one does nothing.
    for (MapModelInstance& instance : set.instances) instance.Release();
    for (collada::ColladaData*& model : set.models) {
        ReleaseMapModel(model);
        model = nullptr;
    }
    // With the counts at 0, StepMapModels and DrawMapModels pass over the emptied slots.
    set.modelCount = 0;
    set.instanceCount = 0;
    set.loaded = false;
}

void LoadCursorModels(CursorModelSet& set, int32_t mapNumber) {
    LoadFixedModels(set, mapNumber, kCursorModelPaths, 0.5f);
    set.light = MapLight{{500.0f, 1000.0f, 0.0f, 0.0f}, {128, 128, 128, 255}};
}

void LoadCompassModels(CompassModelSet& set, int32_t mapNumber) {
    LoadFixedModels(set, mapNumber, kCompassModelPaths, 0.4f);
    set.light = MapLight{{0.0f, 1000.0f, 0.0f, 0.0f}, {255, 255, 255, 255}};
}

void SetCursorModelPosition(CursorModelSet& set, int32_t n, float x, float y, float z) {
    // An unknown cursor number is ignored, here and in DrawCursorModel.
    if (n < 0 || n >= static_cast<int32_t>(kCursorModelCount)) return;
    set.instances[static_cast<std::size_t>(n)].position = {x, y, z};
}

void DrawCursorModel(const CursorModelSet& set, int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(kCursorModelCount)) return;
    DrawFixedInstance(set.light, set.instances[static_cast<std::size_t>(n)]);
}

void DrawCompassModel(CompassModelSet& set, int32_t n, float normalizedYaw) {
    if (n < 0 || n >= static_cast<int32_t>(kCompassModelCount)) return;
    MapModelInstance& instance = set.instances[static_cast<std::size_t>(n)];
    // Yaw 0 gives 180 degrees and yaw 90 gives 90, so the compass turns against the yaw. The angle
    // is replaced on each call, so nothing adds up between frames.
    instance.rotation[1] = 180.0f - normalizedYaw;
    DrawFixedInstance(set.light, instance);
}

}  // namespace mapview
