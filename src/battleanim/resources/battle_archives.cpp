/*
 * Starts the loads of battle packages and, once a package has arrived, hands its contents to their
 * users. Each Start function fills the loader's target, begins the load and sets a poll step;
 * RunLoaderStep runs that step until the package and its textures are ready, and the step then
 * registers and maps the animation sets or parses the background block, and clears itself. The
 * common archive and the team quotes have poll functions of their own. Parsed tables are views
 * into loader bytes, so they are cleared when their loader is reset.
 */
#include "battleanim/resources/battle_archives.h"

#include <cstdio>
#include <cstring>

#include "base/byte_reader.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/resources/battle_attribute_tables.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/drawing/sprite_layer.h"

namespace {

constexpr int kWeaponSetKinds = 5;  // sets 0 to 4 of a weapon package: resource kinds 2 to 6
constexpr std::size_t kBackgroundPartHeader = 36;
constexpr std::size_t kBackgroundCell = 8;
constexpr std::size_t kQuoteHeader = 8;
constexpr uint8_t kQuoteVersion = 4;

AnimResourceTable& Resources() { return GetSpriteLayer().resources; }

// Textures are polled only after the archive poll reports that it is done, because that poll is
// what requests them.
bool PackageBusy(BattleArchiveLoader& loader) { return PollBattleArchive(loader) || PollBattleTextures(loader); }

// Registers animation set `set` of the loader's package with the loader's texture set; 255 when it is absent.
uint8_t RegisterSet(const BattleArchiveLoader& loader, int set) {
    const std::span<const uint8_t> bytes = loader.sets[static_cast<std::size_t>(set)];
    if (bytes.empty()) return kNoAnimResource;
    // RegisterAnimResource makes the same check, but its 255 could also mean a full table;
    // checking here lets the damage be noted for this case alone.
    if (!IsAnimSetSound(bytes)) {
        NoteDamagedBattleEntry(loader, "an animation set of it does not hold together");
        return kNoAnimResource;
    }
    return RegisterAnimResource(Resources(), bytes, loader.textureSet);
}

void PollWeaponLoad(BattleArchiveLoader& loader) {
    if (PackageBusy(loader)) return;
    for (int set = 0; set < kWeaponSetKinds; ++set) {
        // A set missing from the mask leaves its kind's mapping as it was, while a set that is
        // named but fails to register maps 255 over it.
        if ((PackageHeaderByte(loader, 0) & (1u << set)) == 0) continue;
        MapAnimResource(Resources(), kResourceWeapon + set, loader.target.robotSlot, RegisterSet(loader, set));
    }
    // A null step marks the load as finished for RunLoaderStep.
    loader.step = nullptr;
}

void PollCutInLoad(BattleArchiveLoader& loader) {
    if (PackageBusy(loader)) return;
    // One cut-in serves all three indexes, so a lookup finds it under any of them.
    MapAnimResourceAll(Resources(), kResourceCutIn, RegisterSet(loader, 0));
    loader.step = nullptr;
}

void PollExplosionLoad(BattleArchiveLoader& loader) {
    if (PackageBusy(loader)) return;
    MapAnimResource(Resources(), kResourceExplosion, loader.target.robotSlot, RegisterSet(loader, 0));
    loader.step = nullptr;
}

void PollBarrierLoad(BattleArchiveLoader& loader) {
    if (PackageBusy(loader)) return;
    // Both loads share this step; the flag set by the two SetUp functions decides where the set is
    // mapped.
    const int kind = loader.target.secondForm != 0 ? kResourceSecondForm : kResourceBarrier;
    MapAnimResource(Resources(), kind, loader.target.robotSlot, RegisterSet(loader, 0));
    loader.step = nullptr;
}

void PollBackgroundLoad(BattleArchiveLoader& loader) {
    if (PackageBusy(loader)) return;
    Telmar::ObjWorld* world = GetBattleWorld();
    // Without a world or with a side other than 0 or 1 the block is dropped, yet the load still
    // ends.
    if (world != nullptr && loader.target.side >= 0 && loader.target.side <= 1) {
        BackgroundTable& table = world->teams[static_cast<std::size_t>(loader.target.side)].backgroundTable;
        // The background block follows the package's animation sets and texture sub-entries.
        uint32_t block = 1 + PackageHeaderByte(loader, 1);
        // Sub-entry 0 is the header, so mask 3 (two sets) with two textures puts the block at 1 +
        // 2 + 2 = 5.
        for (int bit = 0; bit < kPackageAnimSets; ++bit) block += (PackageHeaderByte(loader, 0) >> bit) & 1u;
        ParseBackgroundTable(loader.table.Entry(block), table);
    }
    loader.step = nullptr;
}

void Start(BattleArchiveLoader& loader, const BattleArchivePair& archives, int32_t entry, uint8_t bank,
           BattleLoaderStep poll) {
    // The target must be filled before this, as the step reads it later. A negative entry starts
    // no request: the step then finds an empty package, and the steps that map set 0 without
    // asking the mask map 255.
    LoadBattleArchive(loader, archives.data, archives.textures, entry, bank);
    loader.step = poll;
}

}  // namespace

bool FormatLanguageArchivePath(std::span<char> out, int language, const char* name, bool textures) {
    if (language < 0 || language >= static_cast<int>(kBattleLanguageFolders.size())) return false;
    const int n = std::snprintf(out.data(), out.size(), "DATA\\BTLC\\%s\\%s%s.cpk",
                                kBattleLanguageFolders[static_cast<std::size_t>(language)], name,
                                textures ? "_PC" : "");
    // snprintf returns the length the full path needs without its terminator, so a length equal to
    // the buffer size already means a cut path.
    return n > 0 && static_cast<std::size_t>(n) < out.size();
}

bool RunLoaderStep(BattleArchiveLoader& loader) {
    if (loader.step != nullptr) loader.step(loader);
    // The step is read again because it may just have cleared itself; true means the load still
    // needs calls.
    return loader.step != nullptr;
}

void StartWeaponLoad(BattleArchiveLoader& loader, int32_t entry, int slot) {
    loader.target.robotSlot = slot;
    Start(loader, kWeaponArchives, entry, kWeaponBank, &PollWeaponLoad);
}

void StartCutInLoad(BattleArchiveLoader& loader, bool pilot, int32_t entry) {
    loader.target.pilot = pilot ? 1 : 0;
    // Pilot and weapon cut-ins come from different archives but share one texture bank and one
    // resource kind, so the later load takes the place of the earlier.
    Start(loader, pilot ? kPilotCutInArchives : kWeaponCutInArchives, entry, kCutInBank, &PollCutInLoad);
}

bool IsCutInUnmirrored(const BattleArchiveLoader& loader) {
    // Header bytes that are absent read as 0, so the answer is false until a package has been
    // read.
    return PackageHeaderByte(loader, 3) >= 3 && PackageHeaderByte(loader, 4) != 0;
}

void StartExplosionLoad(BattleArchiveLoader& loader, int defenderSide, int slot, int32_t modelNumber) {
    loader.target.side = defenderSide;
    loader.target.robotSlot = slot;
    // The side picks the texture bank together with the slot, but the animation set is mapped by
    // slot alone.
    Start(loader, kExplosionArchives, modelNumber, RobotBank(defenderSide, slot), &PollExplosionLoad);
}

void SetUpBarrierLoader(BattleArchiveLoader& loader, int32_t barrierId, int robotSlot, int32_t bar00Offset) {
    const BarrierRow* row = FindBarrierRow(barrierId);
    loader.target.secondForm = 0;
    // An unknown barrier gets base -1, which StartBarrierLoad passes on as an entry that is not
    // loaded.
    loader.target.entryBase = row != nullptr ? row->entryBase : -1;
    loader.target.offsetFlag = row != nullptr ? row->offsetFlag : 0;
    loader.target.barrierId = barrierId;
    loader.target.robotSlot = robotSlot;
    loader.target.bar00Offset = bar00Offset;
}

void SetUpSecondFormLoader(BattleArchiveLoader& loader, int robotSlot) {
    // The barrier fields keep their old values; StartBarrierLoad ignores them while this flag is
    // set.
    loader.target.secondForm = 1;
    loader.target.robotSlot = robotSlot;
}

void StartBarrierLoad(BattleArchiveLoader& loader, int index) {
    const BattleLoaderTarget& t = loader.target;
    int32_t entry = 0;
    // Base 12 with offset 3 gives entry 15 when the row's flag is set and 12 when it is not. The
    // second form takes entry 0.
    if (t.secondForm == 0) entry = t.entryBase < 0 ? -1 : t.entryBase + (t.offsetFlag != 0 ? t.bar00Offset : 0);
    loader.target.index = static_cast<uint8_t>(index);
    // The index picks the texture bank, whereas the map index used by the poll step is the robot
    // slot.
    Start(loader, kBarrierArchives, entry, BarrierBank(index), &PollBarrierLoad);
}

void StartCommonLoad(CommonArchiveLoad& load, int language) {
    // Resetting first puts the stage at 0, so if a path cannot be formed the poll reports no load
    // under way.
    ResetCommonLoad(load);
    load.language = language;
    char data[kLoaderPathCapacity];
    char textures[kLoaderPathCapacity];
    if (!FormatLanguageArchivePath(data, language, kCommonArchiveName, false) ||
        !FormatLanguageArchivePath(textures, language, kCommonArchiveName, true))
        return;
    LoadBattleArchive(load.package, data, textures, 0, kCommonBank);
    load.stage = 1;
}

bool PollCommonLoad(CommonArchiveLoad& load) {
    // Stage 1 waits for the package in entry 0, stage 2 for the texts in entry 1 of the same
    // archive; 0 means idle or finished.
    if (load.stage == 1) {
        if (PackageBusy(load.package)) return true;
        MapAnimResourceAll(Resources(), kResourceCommon, RegisterSet(load.package, 0));
        char data[kLoaderPathCapacity];
        // The result needs no test: the same path was formed in a buffer of the same size before
        // stage 1 began.
        FormatLanguageArchivePath(data, load.language, kCommonArchiveName, false);
        LoadBattleFile(load.texts, data, 1);
        load.stage = 2;
        return true;
    }
    if (load.stage == 2) {
        if (PollBattleArchive(load.texts)) return true;
        // The tables point into the bytes of `load.texts`, which must stay loaded as long as the
        // texts are read.
        for (int i = 0; i < kWindowTextTables; ++i)
            load.tables[static_cast<std::size_t>(i)] = ReadWindowTextTable(load.texts.table.Entry(static_cast<uint32_t>(i)));
        load.stage = 0;
    }
    return false;
}

void ResetCommonLoad(CommonArchiveLoad& load) {
    ResetLoader(load.package);
    ResetLoader(load.texts);
    // The tables must go together with the loader, whose reset frees the bytes they point into.
    load.tables.fill(WindowTextTable{});
    load.stage = 0;
}

void StartBackgroundLoad(BattleArchiveLoader& loader, int team, int32_t entry) {
    loader.target.side = team;
    Start(loader, kBackgroundArchives, entry, BackgroundBank(team), &PollBackgroundLoad);
}

bool BothBackgroundsReady() {
    const Telmar::ObjWorld* world = GetBattleWorld();
    // ParseBackgroundTable sets `data` only when a whole block has passed, so a side whose block
    // was refused does not count as ready.
    return world != nullptr && world->teams[0].backgroundTable.data != nullptr &&
           world->teams[1].backgroundTable.data != nullptr;
}

bool ParseBackgroundTable(std::span<const uint8_t> block, BackgroundTable& table) {
    // The old table is emptied first and the new one built aside, so a refused block leaves an
    // empty table, not a half-filled one.
    table = BackgroundTable{};
    if (block.size() < 4) return false;
    const uint8_t parts = block[1];
    if (parts > kBackgroundParts) return false;
    BackgroundTable parsed;
    std::size_t at = 4;
    for (uint8_t p = 0; p < parts; ++p) {
        // `at` never passes the end of the block, so the subtraction cannot wrap.
        if (block.size() - at < kBackgroundPartHeader) return false;
        const std::size_t cells = std::size_t{block[at + 24]} * block[at + 25];
        // Each pair of bytes is one 16-bit value; joining them with OR tests for zero without
        // decoding it. A part with either value zero, or with no cells, refuses the whole block.
        const bool emptyCell = (block[at + 20] | block[at + 21]) == 0 || (block[at + 22] | block[at + 23]) == 0;
        if (cells == 0 || emptyCell) return false;
        parsed.headers[p] = block.data() + at;
        at += kBackgroundPartHeader;
        // Counts the whole cells that still fit. A part of 3 x 2 cells takes 36 + 48 = 84 bytes,
        // header included.
        if ((block.size() - at) / kBackgroundCell < cells) return false;
        parsed.cells[p] = block.data() + at;
        at += cells * kBackgroundCell;
    }
    parsed.data = block.data();
    parsed.partCount = parts;
    table = parsed;
    return true;
}

void BindQuoteRecord(std::span<uint8_t> record, QuoteSet& quotes) {
    quotes = QuoteSet{};
    // A record too short for its header leaves `data` null, so nothing is bound.
    if (record.size() < kQuoteHeader) return;
    quotes.data = record.data();
    uint8_t* h = record.data();
    const std::size_t groups = h[1];
    const std::size_t conditions = h[2];
    const std::size_t overrides = h[3];
    const std::size_t candidates = LoadLe16(h + 4);
    const bool hasLines = LoadLe16(h + 6) != 0;
    // With 2 groups, 3 candidates, 1 condition and 1 override this is 8 + 8 + 24 + 8 + 4 = 52, and
    // any lines start at byte 52.
    const std::size_t tables = kQuoteHeader + 4 * groups + 8 * candidates + 8 * conditions + 4 * overrides;
    if (h[0] != kQuoteVersion || tables > record.size()) {
        // Bound empty, in the loaded data too, so that every reader of the record finds nothing in it.
        std::memset(h + 1, 0, 7);
        return;
    }
    std::size_t at = kQuoteHeader;
    quotes.groups = h + at;
    at += 4 * groups;
    // Empty candidate, condition and override tables stay null, so a reader must go by the count
    // before using the pointer.
    if (candidates != 0) quotes.candidates = h + at;
    at += 8 * candidates;
    if (conditions != 0) quotes.conditions = h + at;
    at += 8 * conditions;
    if (overrides != 0) quotes.overrides = h + at;
    at += 4 * overrides;
    if (hasLines) {
        quotes.lines = h + at;
        // No line size is stored for use here; the lines take all bytes left after the tables,
        // which may be none.
        quotes.lineBytes = static_cast<uint32_t>(record.size() - at);
    }
    quotes.groupCount = static_cast<uint8_t>(groups);
    quotes.conditionCount = static_cast<uint8_t>(conditions);
    quotes.overrideCount = static_cast<uint8_t>(overrides);
    quotes.candidateCount = static_cast<uint16_t>(candidates);
}

void StartTeamQuoteLoad(TeamQuotes& team, int32_t set) {
    team.requestedSet = set;
    // The set is already bound, so its quotes stay valid and the next poll returns false at once.
    if (team.loadedSet == set && team.quotes.data != nullptr) return;
    ResetLoader(team.loader);
    team.quotes = QuoteSet{};
    // Differs from a requested set of 0 or more, which keeps PollTeamQuoteLoad polling. A request
    // for -1 equals it and ends at once with no quotes.
    team.loadedSet = -1;
    LoadBattleFile(team.loader, kQuoteArchive, set);
}

bool PollTeamQuoteLoad(TeamQuotes& team) {
    if (team.loadedSet == team.requestedSet) return false;
    if (PollBattleArchive(team.loader)) return true;
    // Binding may clear header bytes in place, so it takes the request's writable buffer, not the
    // loader's read-only view.
    if (team.loader.data != nullptr)
        BindQuoteRecord(std::span<uint8_t>(team.loader.request.buffer, team.loader.size), team.quotes);
    // Set even when no data arrived, so polling ends; a later start for the same set tries again
    // because the quotes have no data.
    team.loadedSet = team.requestedSet;
    return false;
}

void ResetTeamQuotes(TeamQuotes& team) {
    ResetLoader(team.loader);
    // The quotes point into the buffer the loader reset has just released.
    team.quotes = QuoteSet{};
    team.loadedSet = -1;
    team.requestedSet = -1;
}

WindowTextTable ReadWindowTextTable(std::span<const uint8_t> bytes) {
    WindowTextTable table;
    if (bytes.size() < 4) return table;
    const uint32_t count = LoadLe32(bytes.data());
    // Dividing the space left avoids overflow from a huge count: 20 bytes hold four offsets at
    // most, so a count of 5 gives an empty table.
    if ((bytes.size() - 4) / 4 < count) return table;
    table.count = count;
    table.offsets = bytes.data() + 4;
    // String offsets count from the first byte after the offset table.
    table.strings = bytes.subspan(4 + 4 * std::size_t{count});
    return table;
}

std::string_view WindowText(const WindowTextTable& table, uint32_t i) {
    if (i >= table.count) return {};
    const uint32_t offset = LoadLe32(table.offsets + 4 * std::size_t{i});
    if (offset >= table.strings.size()) return {};
    const auto* start = reinterpret_cast<const char*>(table.strings.data() + offset);
    // The search stops at the end of the table, so a string without a terminator yields an empty
    // view. The returned view shares the table's bytes and lives no longer than they do.
    const void* end = std::memchr(start, 0, table.strings.size() - offset);
    if (end == nullptr) return {};
    return std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(end) - start));
}

