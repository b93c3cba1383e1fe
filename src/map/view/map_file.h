// The map file of a stage ("MapTop/map%03d/map%03d.bin" in the map archive, both numbers the map number): the map's
// size, the names of its models, the placed instances of those models with their spin and texture-offset
// animations, the light and the grid colour. 17496 bytes, little-endian, laid out as MapFileLayout.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kMapFileSize = 17496;
inline constexpr int32_t kMapFileMaxModels = 32;
inline constexpr int32_t kMapFileMaxInstances = 64;
inline constexpr std::size_t kMapModelNameSize = 128;

// One texture-offset animation: eight floats, used by channel as the instance's flag bits say.
struct MapTextureAnimRecord {
    float uScrollSpeed;
    float vScrollSpeed;
    float uWaveAmplitude;
    float uWaveSpeed;  // degrees per frame
    float vWaveAmplitude;
    float vWaveSpeed;
    float uConstant;
    float vConstant;
};
static_assert(sizeof(MapTextureAnimRecord) == 32);

// One placed model (208 bytes).
struct MapInstanceRecord {
    int32_t modelIndex;  // into the model names
    int32_t drawGroup;   // 0, 1; anything else draws with group 2
    uint32_t reserved8;
    uint32_t animFlags;  // bits 0..2 spin x, y, z; bits 3 + 6n .. 8 + 6n the channels of texture animation n
    float position[3];
    float scale[3];     // the instance uses half of each
    float rotation[3];  // degrees
    float spinSpeed[3];  // degrees per frame
    uint8_t reserved64[16];
    MapTextureAnimRecord textures[4];
};
static_assert(sizeof(MapInstanceRecord) == 208);
static_assert(offsetof(MapInstanceRecord, drawGroup) == 4);
static_assert(offsetof(MapInstanceRecord, animFlags) == 12);
static_assert(offsetof(MapInstanceRecord, position) == 16);
static_assert(offsetof(MapInstanceRecord, scale) == 28);
static_assert(offsetof(MapInstanceRecord, rotation) == 40);
static_assert(offsetof(MapInstanceRecord, spinSpeed) == 52);
static_assert(offsetof(MapInstanceRecord, textures) == 80);

struct MapFileLayout {
    int32_t width;  // cells
    int32_t height;
    char modelNames[kMapFileMaxModels][kMapModelNameSize];  // zero-terminated; model i is "MapTop/map%03d/%s.dae"
    int32_t modelCount;
    int32_t instanceCount;
    MapInstanceRecord instances[kMapFileMaxInstances];
    uint32_t reserved17424;
    float lightPosition[3];
    int32_t lightColour[4];  // R, G, B, A; the low byte of each is used
    uint8_t reserved17456[24];
    int32_t gridColour[4];  // R, G, B, A, 0..255
};
static_assert(sizeof(MapFileLayout) == kMapFileSize);
static_assert(offsetof(MapFileLayout, modelNames) == 8);
static_assert(offsetof(MapFileLayout, modelCount) == 4104);
static_assert(offsetof(MapFileLayout, instanceCount) == 4108);
static_assert(offsetof(MapFileLayout, instances) == 4112);
static_assert(offsetof(MapFileLayout, lightPosition) == 17428);
static_assert(offsetof(MapFileLayout, lightColour) == 17440);
static_assert(offsetof(MapFileLayout, gridColour) == 17480);
// The layout is the file's byte for byte only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// Animation flag bits: spin axis n (0..2), and channel c (0..5: u scroll, v scroll, u wave, v wave, u constant,
// v constant) of texture animation n (0..3).
constexpr uint32_t MapSpinFlag(int32_t axis) { return 1u << axis; }
constexpr uint32_t MapTextureChannelFlag(int32_t anim, int32_t channel) { return 1u << (3 + 6 * anim + channel); }

// A read map file: the counts held to their limits, the names as strings, the instances whose model index names
// one of the models (the others are skipped and counted).
struct MapFile {
    MapFileLayout image{};
    std::vector<std::string> modelNames;
    std::vector<MapInstanceRecord> instances;
    int32_t skippedInstances = 0;
};

// Reads a map file: false, with the reason in `why` when given, for a file shorter than 17496 bytes or a model name
// (within the model count, clamped to 0..32) without a terminating zero in its 128 bytes. The instance count is
// clamped to 0..64; an instance whose model index lies outside the model names is left out.
bool ReadMapFile(std::span<const uint8_t> bytes, MapFile& out, std::string* why = nullptr);
// The entry name of map n's map file.
std::string MapFileName(int32_t mapNumber);
// The entry name of a model the map file names.
std::string MapModelPath(int32_t mapNumber, const std::string& name);
