// The loaders that bring a battle archive entry in over several frames: a start function that asks for the files
// and a poll function that applies them, chained through the loader's step function until it is cleared.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "app/files/file_loader.h"
#include "app/files/pack_entry_table.h"

struct BattleArchiveLoader;
struct BattleTextureSet;
using BattleLoaderStep = void (*)(BattleArchiveLoader& loader);

inline constexpr int kPackageAnimSets = 5;
inline constexpr std::size_t kLoaderPathCapacity = 64;

// What a loader of the archive table loads for: the robot slot it registers at, a team or side, the BAR00 set-up
// and the language of a language-folder archive.
struct BattleLoaderTarget {
    int32_t robotSlot = -1;
    int32_t side = 0;
    uint8_t secondForm = 0;
    int16_t entryBase = 0;
    uint8_t offsetFlag = 0;
    int32_t barrierId = 0;
    int32_t bar00Offset = 0;
    uint8_t index = 0;  // the loader's number among its kind
    uint8_t pilot = 0;  // cut-ins: the pilot's (PCI00) rather than the weapon's (WCI00)
    int32_t language = 0;
};

// One package load: the file request with the loaded entry read as a sub-entry table, the texture archive's path,
// the entry number, the package header, its animation sets (empty where the mask bit is clear) and the texture set
// its textures go to.
struct BattleArchiveLoader {
    BattleLoaderStep step = nullptr;  // null while idle or done
    LoadResult request;
    uint8_t queued = 0;  // the request is with the file layer
    PackEntryTable table;
    const uint8_t* data = nullptr;  // the loaded entry, null until it is in
    uint32_t size = 0;
    std::array<char, kLoaderPathCapacity> dataPath{};
    std::array<char, kLoaderPathCapacity> texturePath{};
    int32_t entry = -1;
    std::span<const uint8_t> header;
    std::array<std::span<const uint8_t>, kPackageAnimSets> sets{};
    uint8_t textureSet = 0;
    BattleLoaderTarget target;
};

// Starts loading entry `entry` of the data archive; the textures will come from `texturePath` into texture set
// `textureSet`, which is returned (null when the playback has no such set). A negative entry loads nothing: the
// loader comes in empty.
BattleTextureSet* LoadBattleArchive(BattleArchiveLoader& loader, const char* dataPath, const char* texturePath,
                                    int32_t entry, uint8_t textureSet);
// True while the entry is loading. Once it is in: the header and animation sets are taken, the texture set gets one
// group per texture sub-entry unless it has groups already, and each new group's images are requested.
bool PollBattleArchive(BattleArchiveLoader& loader);
// True while a group of the loader's texture set still has images loading.
bool PollBattleTextures(const BattleArchiveLoader& loader);
bool IsBattleArchiveBusy();
// A plain load of a data entry, without textures.
void LoadBattleFile(BattleArchiveLoader& loader, const char* path, int32_t entry);
// The header byte n of the loaded package, 0 when the header is shorter.
uint8_t PackageHeaderByte(const BattleArchiveLoader& loader, std::size_t n);
// Names the loader's entry of its archive on standard error (once) as damaged, with why: the battle goes on without
// what the entry held.
void NoteDamagedBattleEntry(const BattleArchiveLoader& loader, const char* why);
// Releases the loader's file request and forgets what it loaded.
void ResetLoader(BattleArchiveLoader& loader);
