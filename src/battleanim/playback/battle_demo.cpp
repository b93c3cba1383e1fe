/*
 * Plays a set of demo battles as a chain of steps held in the loader: load the set's entry, wait
 * for its textures, start a demo, run it, then start the next. The per-frame call runs the current
 * step, and finishing clears the step and leaves a nonzero status. Each record is expanded into
 * the playback input with its counts, references and offsets checked on the way. Weapon data is
 * not copied but pointed to inside the loaded set, so the set has to stay loaded for as long as a
 * demo plays.
 */
#include "battleanim/playback/battle_demo.h"

#include <algorithm>

#include "app/files/file_loader.h"
#include "app/input/input_manager.h"
#include "base/byte_reader.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/playback_flags.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/texture_banks.h"
#include "draw2d/texture_group.h"

namespace {

constexpr uint8_t kFlagNoTargets = 0x08;
constexpr uint8_t kFlagMarkAll = 0x10;
constexpr uint8_t kFlagTargetCount = 0x20;
// Kinds 4 and 5 have the same row, {1, 0}, in the kind table; kind 5 differs only in marking its
// action as a counter.
constexpr uint8_t kCounterKind = 5;
constexpr uint8_t kNoQuoteSet = 255;
constexpr std::size_t kFirstTarget = 10;

// A unit block's bytes in the record and the unit entry made from it, which stays null until an
// action refers to the block.
struct Block {
    std::span<const uint8_t> bytes;
    BattleUnitEntry* unit = nullptr;
};

// A read position that moves forward through the record, and the unit blocks found so far. Both
// sides share one block array, so with 3 blocks on side 0 the first block of side 1 is number 3.
struct Parser {
    std::span<const uint8_t> record;
    std::size_t at = 0;
    std::array<Block, 2 * kDemoUnitBlocksPerSide> blocks{};
    int blockCount = 0;

    std::span<const uint8_t> Take(std::size_t n) {
        // The position only moves past bytes known to exist, so this subtraction cannot wrap. An
        // empty result means the record is too short, because callers ask for at least one byte.
        if (record.size() - at < n) return {};
        const std::span<const uint8_t> out = record.subspan(at, n);
        at += n;
        return out;
    }
    // The side's unit blocks: up to 8, each with its weapon records inside the record.
    bool TakeBlocks(int count) {
        if (count > kDemoUnitBlocksPerSide) return false;
        for (int i = 0; i < count; ++i) {
            // The fixed 12 bytes must be there before the weapon count at byte 4 can be read. That
            // count then sets the full length: 2 weapons make 12 + 2 * 4 = 20 bytes.
            if (record.size() - at < kDemoUnitBlock) return false;
            const int weapons = record[at + 4];
            if (weapons > kUnitWeapons) return false;
            const std::span<const uint8_t> bytes = Take(kDemoUnitBlock + kDemoWeaponRecord * static_cast<std::size_t>(weapons));
            if (bytes.empty()) return false;
            blocks[static_cast<std::size_t>(blockCount++)].bytes = bytes;
        }
        return true;
    }
};

void ReadSide(BattleSideRecord& side, uint8_t flag, int16_t number, uint8_t panelKind) {
    side.backgroundFlag = flag != 0 ? 1 : 0;
    side.backgroundNumber = number;
    side.panelKind = panelKind;
}

// The unit entry of a block, added at its first use.
BattleUnitEntry* UnitOf(Block& block, BattlePlaybackInput& input) {
    // A block named by several actions keeps one unit entry, so they all refer to the same unit.
    if (block.unit != nullptr) return block.unit;
    BattleUnitEntry* unit = AddUnitEntry(input);
    if (unit == nullptr) return nullptr;
    const uint8_t* b = block.bytes.data();
    unit->robotNumber = static_cast<int16_t>(LoadLe16(b));
    unit->pilotCutIn = static_cast<int16_t>(LoadLe16(b + 2));
    unit->quoteSet = b[5] == kNoQuoteSet ? int16_t{-1} : int16_t{b[5]};
    unit->maxHp = LoadLe16(b + 6);
    unit->hp = LoadLe16(b + 8);
    unit->maxEn = b[10];
    unit->en = b[11];
    // Taken after the entry was added, so the count less one is this unit's own index.
    unit->unitIndex = static_cast<uint8_t>(input.unitCount - 1);
    block.unit = unit;
    return unit;
}

// The weapons of a unit: each entry's value points into the data after the action blocks at its offset.
bool ReadWeapons(const Block& block, std::span<const uint8_t> data) {
    BattleUnitEntry& unit = *block.unit;
    const int weapons = block.bytes[4];
    for (int w = 0; w < weapons; ++w) {
        const uint8_t* r = block.bytes.data() + kDemoUnitBlock + kDemoWeaponRecord * static_cast<std::size_t>(w);
        BattleWeaponEntry* weapon = AddWeaponEntry(unit);
        if (weapon == nullptr) return false;
        weapon->number = static_cast<int16_t>(LoadLe16(r));
        const uint16_t offset = LoadLe16(r + 2);
        // A unit with a negative robot number gets its weapon numbers only; the offset is neither
        // checked nor used.
        if (unit.robotNumber < 0) continue;
        if (offset >= data.size()) return false;
        // Points into the record itself, so the entry is valid only while the record's bytes stay
        // in memory.
        weapon->value = reinterpret_cast<uintptr_t>(data.data() + offset);
        weapon->flagValue = 1;
    }
    return true;
}

// Expands one 16-byte action block. Both the actor and the targets are given as block numbers, and
// UnitOf turns them into unit entries on first use. A false return can leave the action half
// filled; ParseDemoRecord then resets the whole input.
bool ReadAction(std::span<const uint8_t> b, Parser& parser, BattlePlaybackInput& input, PlaybackAction& action) {
    const uint8_t flags = b[0];
    if (b[1] >= kDemoActionKinds.size()) return false;
    const DemoActionKindRow& kind = kDemoActionKinds[b[1]];
    // The table gives sides relative to the player: kind 4 has side 1, so with player side 1 the
    // acting side is 1 ^ 1 = 0.
    action.side = static_cast<uint8_t>((kind.side ^ input.options[kOptPlayerSide]) & 1);
    action.bannerCode = kind.bannerCode;
    if (b[1] == kCounterKind) action.counter = 1;

    if (b[2] >= parser.blockCount) return false;
    BattleUnitEntry* actorUnit = UnitOf(parser.blocks[b[2]], input);
    BattleActorEntry* actor = AddActorEntry(action);
    if (actorUnit == nullptr || actor == nullptr) return false;
    actor->unit = actorUnit;
    actor->actionCode = b[3];
    actor->markAll = (flags & kFlagMarkAll) != 0 ? 1 : 0;
    // The weapon animation is the actor's first weapon.
    const std::span<const uint8_t> actorBlock = parser.blocks[b[2]].bytes;
    // Read straight from the block, at the first weapon record's number, because the unit's weapon
    // entries are added only after all actions are parsed.
    actor->weaponAnimation = actorBlock[4] > 0 ? static_cast<int16_t>(LoadLe16(actorBlock.data() + kDemoUnitBlock)) : int16_t{-1};
    actor->cutIn = actorUnit->pilotCutIn >= 0 ? int16_t{-1} : int16_t{-2};

    int targets = 0;
    // The no-targets bit wins over the count bit: flags 0x28 give no target, 0x20 takes the count
    // from byte 6, and neither bit gives one target.
    if ((flags & kFlagNoTargets) == 0) targets = (flags & kFlagTargetCount) != 0 ? b[6] : 1;
    if (targets > kActionTargets) return false;
    actor->multiTarget = targets > 1 ? 1 : 0;
    for (int t = 0; t < targets; ++t) {
        const uint8_t ref = b[kFirstTarget + 2 * static_cast<std::size_t>(t)];
        const uint8_t row = b[kFirstTarget + 2 * static_cast<std::size_t>(t) + 1];
        if (ref >= parser.blockCount || row >= kDemoPresentations.size()) return false;
        BattleUnitEntry* unit = UnitOf(parser.blocks[ref], input);
        BattleTargetResult* result = AddTargetResult(action);
        if (unit == nullptr || result == nullptr) return false;
        result->unit = unit;
        // Damage, result kind, HP state and result byte stand once in the action block, so each
        // target gets the same ones; only the unit and the presentation row differ between
        // targets.
        result->damage = LoadLe16(b.data() + 4);
        result->resultKind = b[7];
        result->hpState = b[8];
        result->byte2 = b[9];
        const DemoPresentationRow& p = kDemoPresentations[row];
        result->barrierShown = p[0];
        result->guardShown = p[1];
        result->secondDefence = p[2];
        result->markC = p[3];
    }
    return true;
}

// Reads the record front to back: header, side 0's blocks, side 1's header and blocks, then the
// action blocks. What remains is the weapon data.
bool Parse(std::span<const uint8_t> record, BattlePlaybackInput& input) {
    if (record.size() < kDemoRecordHeader) return false;
    const uint8_t* h = record.data();
    SetDemoOptions(input);
    input.options[kOptActionCount] = 0;
    input.options[kOptPlayerSide] = h[0] & 1;
    input.options[kOptTitleKind] = h[1];
    // Side 0 has no header of its own; its block count and background fields start at byte 4 of
    // the record header, in the same layout as side 1's header from byte 0.
    ReadSide(input.sides[0], h[5], static_cast<int16_t>(LoadLe16(h + 6)), h[9]);

    Parser parser{record, kDemoRecordHeader};
    if (!parser.TakeBlocks(h[4])) return false;
    const std::span<const uint8_t> side1 = parser.Take(kDemoSideHeader);
    if (side1.empty()) return false;
    ReadSide(input.sides[1], side1[1], static_cast<int16_t>(LoadLe16(side1.data() + 2)), side1[5]);
    if (!parser.TakeBlocks(side1[0])) return false;

    const int actions = h[2];
    if (actions > kPlaybackActions || actions == 0) return false;
    const std::span<const uint8_t> blocks = parser.Take(kDemoActionBlock * static_cast<std::size_t>(actions));
    if (blocks.empty()) return false;
    for (int k = 0; k < actions; ++k) {
        if (!ReadAction(blocks.subspan(kDemoActionBlock * static_cast<std::size_t>(k), kDemoActionBlock), parser, input,
                        input.actions[static_cast<std::size_t>(k)]))
            return false;
        // Raised only after an action parsed completely, so the count covers finished actions
        // alone.
        input.options[kOptActionCount] = static_cast<uint8_t>(k + 1);
    }
    const std::span<const uint8_t> data = record.subspan(parser.at);
    for (int i = 0; i < parser.blockCount; ++i) {
        const Block& block = parser.blocks[static_cast<std::size_t>(i)];
        // Weapons come last because only now is it known which blocks were used; a block without a
        // unit is passed over, and its offsets are not checked.
        if (block.unit != nullptr && !ReadWeapons(block, data)) return false;
    }
    return true;
}

}  // namespace

bool ParseDemoRecord(std::span<const uint8_t> record, BattlePlaybackInput& input) {
    // Saved first because the reset is given the language to set up the input for; the failure
    // path resets with the same one.
    const int language = static_cast<int>(input.language);
    ResetPlaybackInput(input, language);
    if (Parse(record, input)) return true;
    ResetPlaybackInput(input, language);
    return false;
}

namespace {

DemoBgmRequest g_bgmRequest = nullptr;

void ReleaseSet(DemoLoader& loader) {
    ResetLoader(loader.set);
    loader.entry = -1;
    loader.step = nullptr;
}

// Clearing the step in ReleaseSet is what makes the end stick: RunDemoStep then has nothing to
// call and keeps returning this status.
void Finish(DemoLoader& loader, int32_t status) {
    ReleaseSet(loader);
    loader.status = status;
}

void RunDemo(DemoLoader& loader);

// A demo record of the set into the playback input and the playback begun; a record that does not fit is skipped.
void StartDemo(DemoLoader& loader) {
    if (loader.demoIndex < 0 || loader.demoIndex >= loader.count) {
        Finish(loader, 2);
        return;
    }
    // Sub-entries 0 and 1 are the header and the banners, so demo 0 is sub-entry 2.
    const std::span<const uint8_t> record = loader.set.table.Entry(static_cast<uint32_t>(loader.demoIndex + 2));
    BattlePlaybackInput* input = BuildBattleScene();
    if (!ParseDemoRecord(record, *input)) {
        // The step is still StartDemo, so the next record is tried on the next frame; once the
        // index passes the last one, the loader finishes with status 2.
        ++loader.demoIndex;
        return;
    }
    // Byte 3 is the BGM number, present because a parsed record has its full header. While the
    // request answers nonzero the step stays StartDemo, and the next frame builds the scene and
    // parses the record again.
    if (g_bgmRequest != nullptr && g_bgmRequest(record[3]) != 0) return;
    BeginPlayback(*loader.playbackState, *input);
    loader.step = &RunDemo;
    loader.status = 0;
}

// The demo input: Start pressed asks for the demo's end; fast-forward never holds in a demo.
void ReadDemoInputs(PlaybackFlags& flags) {
    InputManager& input = GetInputManager();
    if (input.enabled != 0 && input.IsTriggered(kActionStart)) flags.Set(kFlagDemoEnd, true);
    flags.Set(kFlagFastForward, false);
}

void RunDemo(DemoLoader& loader) {
    PlaybackFlags& flags = GetBtlSystem().flags;
    ReadDemoInputs(flags);
    const int result = AdvancePlayback(*loader.playbackState);
    if (result == 0) {
        loader.status = 0;
        return;
    }
    if (result == 2) {
        Finish(loader, 1);
        return;
    }
    // The step byte is signed, so 255 means -1, the demo before; 0 plays the same demo again.
    const int step = static_cast<int8_t>(flags.bytes[kFlagDemoStep]);
    const int next = loader.demoIndex + step;
    // A step of one past either end finishes the set, while a larger one stops at the nearest
    // demo: with 3 demos at index 2, step 1 gives 3 and finishes, but step 5 gives 7 and plays
    // demo 2.
    if (step >= -1 && step <= 1 && (next < 0 || next >= loader.count)) {
        Finish(loader, 2);
        return;
    }
    loader.demoIndex = static_cast<int8_t>(std::clamp(next, 0, loader.count - 1));
    // Only sets the step, so the next demo starts on the following frame.
    loader.step = &StartDemo;
}

void WaitTextures(DemoLoader& loader) {
    if (PollBattleTextures(loader.set)) return;
    loader.demoIndex = 0;
    loader.step = &StartDemo;
    StartDemo(loader);
}

// The set's entry, loaded blocking: its header and, from its texture sub-entry, the title banners in texture set
// 12. While the file layer's blocking slot is taken the load is asked again the next frame.
void LoadSet(DemoLoader& loader) {
    BattleArchiveLoader& set = loader.set;
    set.request = LoadResult{};
    if (LoadFileByIndex(set.dataPath.data(), loader.entry, &set.request) != 0) return;
    set.queued = 1;
    set.data = set.request.buffer;
    set.size = set.request.size;
    set.table = PackEntryTable(std::span<const uint8_t>(set.data, set.size));
    const std::span<const uint8_t> header = set.table.Entry(0);
    // An empty header counts as no demos, and StartDemo then finishes with status 2 at once.
    loader.count = header.empty() ? 0 : header[0];
    set.textureSet = kDemoBank;
    const std::span<const uint8_t> banners = set.table.Entry(1);
    BattleTextureSet* bank = GetTextureBank(kDemoBank);
    if (!banners.empty() && bank != nullptr && bank->Allocate(1)) {
        // The key is the banner sub-entry's byte offset from the start of the loaded entry.
        const auto key = static_cast<uint32_t>(banners.data() - set.data);
        RequestKeyedTextureLoads(&bank->groups[0], set.texturePath.data(), loader.entry, key, GetGnfTextureCount(banners));
    }
    loader.step = &WaitTextures;
}

}  // namespace

void SetDemoBgmRequest(DemoBgmRequest request) { g_bgmRequest = request; }

void StartDemoLoad(DemoLoader& loader, int n) {
    loader.status = 0;
    loader.entry = n;
    loader.demoIndex = 0;
    loader.count = 0;
    // Called here only to learn the language for the paths; StartDemo builds the scene anew for
    // each demo.
    const BattlePlaybackInput* input = BuildBattleScene();
    const int language = input != nullptr ? static_cast<int>(input->language) : 0;
    char data[kLoaderPathCapacity];
    char textures[kLoaderPathCapacity];
    if (!FormatLanguageArchivePath(data, language, kDemoArchiveName, false) ||
        !FormatLanguageArchivePath(textures, language, kDemoArchiveName, true)) {
        Finish(loader, 2);
        return;
    }
    LoadBattleArchive(loader.set, data, textures, -1, 0);  // the paths only
    // Set before the direct call so that a load that cannot start yet is repeated by RunDemoStep.
    loader.step = &LoadSet;
    LoadSet(loader);
}

int32_t RunDemoStep(DemoLoader& loader) {
    if (loader.step != nullptr) loader.step(loader);
    return loader.status;
}
