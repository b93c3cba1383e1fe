// The map file writer, the demo stage's map file and the map view's fixed models.
#include "contentkit/map_file_writer.h"

#include <cstring>

#include "contentkit/map_cell_writer.h"
#include "contentkit/model_content.h"
#include "contentkit/model_samples.h"

namespace contentkit {

std::vector<uint8_t> WriteMapFile(const MapFileSource& source, std::string& error) {
    if (source.modelNames.size() > static_cast<std::size_t>(kMapFileMaxModels) ||
        source.instances.size() > static_cast<std::size_t>(kMapFileMaxInstances)) {
        error = "map file: more than 32 model names or 64 instances";
        return {};
    }
    MapFileLayout image{};
    image.width = source.width;
    image.height = source.height;
    for (std::size_t i = 0; i < source.modelNames.size(); ++i) {
        const std::string& name = source.modelNames[i];
        if (name.size() >= kMapModelNameSize) {
            error = "map file: model name \"" + name + "\" does not fit in 127 bytes";
            return {};
        }
        std::memcpy(image.modelNames[i], name.data(), name.size());
    }
    image.modelCount = static_cast<int32_t>(source.modelNames.size());
    image.instanceCount = static_cast<int32_t>(source.instances.size());
    for (std::size_t k = 0; k < source.instances.size(); ++k) image.instances[k] = source.instances[k];
    for (int i = 0; i < 3; ++i) image.lightPosition[i] = source.lightPosition[static_cast<std::size_t>(i)];
    for (int i = 0; i < 4; ++i) {
        image.lightColour[i] = source.lightColour[static_cast<std::size_t>(i)];
        image.gridColour[i] = source.gridColour[static_cast<std::size_t>(i)];
    }
    std::vector<uint8_t> bytes(kMapFileSize);
    std::memcpy(bytes.data(), &image, kMapFileSize);
    return bytes;
}

MapInstanceRecord MakeMapInstance(int32_t modelIndex, std::array<float, 3> position, std::array<float, 3> scale) {
    MapInstanceRecord record{};
    record.modelIndex = modelIndex;
    for (int i = 0; i < 3; ++i) {
        record.position[i] = position[static_cast<std::size_t>(i)];
        record.scale[i] = scale[static_cast<std::size_t>(i)];
    }
    return record;
}

namespace {

// The land of the demo stage's cells in world units: one square a cell at its height, a
// hundredth below it so that grid lines and highlights stand on it.
SolidMesh DemoGroundMesh() {
    const MapCellSource cells = DemoStageCells();
    SolidMesh mesh{"ground", {}, {}, {}};
    for (int y = 0; y < kDemoSeaFirstRow; ++y) {
        for (int x = 0; x < kDemoSpaceFirstColumn; ++x) {
            const float h = static_cast<float>(cells.heights[static_cast<std::size_t>(y * cells.width + x)]) * 0.25f;
            const SolidMesh cell = SquareMesh("", static_cast<float>(x) * 0.5f - 0.25f, static_cast<float>(y) * 0.5f - 0.25f,
                                              static_cast<float>(x) * 0.5f + 0.25f, static_cast<float>(y) * 0.5f + 0.25f,
                                              h - 0.01f);
            const auto first = static_cast<uint32_t>(mesh.positions.size() / 3);
            mesh.positions.insert(mesh.positions.end(), cell.positions.begin(), cell.positions.end());
            mesh.uvs.insert(mesh.uvs.end(), cell.uvs.begin(), cell.uvs.end());
            for (const uint32_t corner : cell.triangles) mesh.triangles.push_back(first + corner);
        }
    }
    return mesh;
}

// The demo stage's models: the land, a box one unit tall on its base, and a unit square for the sea (scaled by its
// instance).
struct DemoStageModel {
    SolidMesh mesh;
    uint8_t rgba[4];
};

std::vector<DemoStageModel> DemoStageModels() {
    return {{DemoGroundMesh(), {90, 140, 70, 255}},
            {BoxMesh("tower", -0.5f, 0, -0.5f, 0.5f, 1, 0.5f), {170, 170, 180, 255}},
            {SquareMesh("water", 0, 0, 1, 1, 0), {40, 90, 200, 255}}};
}

bool AddSolidModel(ArchiveWriter& archive, const std::string& path, const SolidMesh& mesh, const uint8_t (&rgba)[4],
                   std::string& error) {
    return AddModelToArchive(archive, MakeSolidMeshModel(path, mesh),
                             SolidMeshFiles(path, mesh, rgba[0], rgba[1], rgba[2], rgba[3]), error);
}

}  // namespace

MapFileSource DemoStageMapFile() {
    // 24 x 20 cells of half a world unit, centred on their cell: the land is cells x < 18, y < 13 (the ground model
    // is in world units: the file's scale 2 shows it at 1), the sea from its first row on, the hill around cell
    // (9, 4) four height steps (one world unit) up.
    MapFileSource map;
    map.width = 24;
    map.height = 20;
    map.modelNames = {"ground", "tower", "water"};
    map.instances.push_back(MakeMapInstance(0, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
    MapInstanceRecord tower = MakeMapInstance(1, {4.5f, 1.0f, 2.0f}, {1.0f, 3.0f, 1.0f});
    tower.animFlags = MapSpinFlag(1);
    tower.spinSpeed[1] = 1.0f;
    map.instances.push_back(tower);
    const float seaEdge = (static_cast<float>(kDemoSeaFirstRow) - 0.5f) * 0.5f;
    MapInstanceRecord water = MakeMapInstance(2, {-0.25f, -0.02f, seaEdge}, {18.0f, 1.0f, 10.0f});
    water.animFlags = MapTextureChannelFlag(0, 0);
    water.textures[0].uScrollSpeed = 0.005f;
    map.instances.push_back(water);
    map.lightPosition = {500.0f, 1000.0f, 300.0f};
    map.lightColour = {255, 255, 255, 255};
    map.gridColour = {255, 255, 255, 96};
    return map;
}

bool AddDemoStageMap(ArchiveWriter& archive, std::string& error) {
    for (const DemoStageModel& model : DemoStageModels()) {
        if (!AddSolidModel(archive, MapModelPath(kDemoStageMapNumber, model.mesh.name), model.mesh, model.rgba,
                           error)) {
            return false;
        }
    }
    std::vector<uint8_t> file = WriteMapFile(DemoStageMapFile(), error);
    if (file.empty()) return false;
    archive.Add(MapFileName(kDemoStageMapNumber), std::move(file));
    return true;
}

bool AddMapViewFixedModels(ArchiveWriter& archive, std::string& error) {
    struct FixedModel {
        const char* path;
        SolidMesh mesh;
        uint8_t rgba[4];
    };
    // The cursor: a frame round the cell and a pointer that floats over it, pointing down at the cell; the pointer's
    // colour follows the squad on the cell: none, sides 0..3, 12..15, 4..7 and 8..11. Both glow in their colour
    // (the cursor set's light is half bright), so that they stand out from the ground.
    const auto glowing = [](SolidMesh mesh, const uint8_t (&rgba)[4]) {
        for (int c = 0; c < 3; ++c) mesh.glow[static_cast<std::size_t>(c)] = static_cast<float>(rgba[c]) / 510.0f;
        return mesh;
    };
    const auto pointer = [&glowing](const char* name, const uint8_t (&rgba)[4]) {
        return glowing(ArrowMesh(name, 0.3f, 1.4f, 2.2f), rgba);
    };
    constexpr uint8_t kFrame[4] = {255, 230, 40, 255};
    constexpr uint8_t kEmpty[4] = {255, 255, 255, 255};
    constexpr uint8_t kPlayer[4] = {70, 160, 255, 255};
    constexpr uint8_t kThird[4] = {255, 220, 40, 255};
    constexpr uint8_t kEnemy[4] = {255, 60, 60, 255};
    constexpr uint8_t kOther[4] = {60, 230, 100, 255};
    const FixedModel models[] = {
        {"MapTop/cursor_col/vcur_01a.dae", glowing(FrameMesh("vcur_01a", 0.5f, 0.12f, 0.02f, 0.12f), kFrame),
         {kFrame[0], kFrame[1], kFrame[2], kFrame[3]}},
        {"MapTop/cursor_col/vcur_02a.dae", pointer("vcur_02a", kEmpty), {kEmpty[0], kEmpty[1], kEmpty[2], kEmpty[3]}},
        {"MapTop/cursor_col/vcur_02b.dae", pointer("vcur_02b", kPlayer),
         {kPlayer[0], kPlayer[1], kPlayer[2], kPlayer[3]}},
        {"MapTop/cursor_col/vcur_02c.dae", pointer("vcur_02c", kThird), {kThird[0], kThird[1], kThird[2], kThird[3]}},
        {"MapTop/cursor_col/vcur_02d.dae", pointer("vcur_02d", kEnemy), {kEnemy[0], kEnemy[1], kEnemy[2], kEnemy[3]}},
        {"MapTop/cursor_col/vcur_02e.dae", pointer("vcur_02e", kOther), {kOther[0], kOther[1], kOther[2], kOther[3]}},
        {"MapTop/Compass/Compass_01a_win.dae", SquareMesh("Compass_01a_win", -0.5f, -0.5f, 0.5f, 0.5f, 0), {230, 230, 230, 255}},
        {"MapTop/Compass/Compass_01b_win.dae", NeedleMesh("Compass_01b_win", 0.1f, 0.45f, 0.02f),
         {220, 40, 40, 255}},
    };
    for (const FixedModel& model : models) {
        if (!AddSolidModel(archive, model.path, model.mesh, model.rgba, error)) return false;
    }
    return true;
}

}  // namespace contentkit
