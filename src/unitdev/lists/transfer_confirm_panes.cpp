/*
 * Draws a window that compares two units before a pilot transfer, from a pair of stat records
 * passed in the draw parameter's userData. PilotTransferConfirmParts lists the callbacks: one
 * draws the pictures and names of both units, two draw the values of one unit each, and one draws
 * the key glyph. The unit panes share DrawUnitPane, which picks the version with a pilot or the
 * one for an empty seat. The helpers pass one DrawParam along, so flags set for a pass have to be
 * removed before the next draw.
 */
#include "unitdev/lists/transfer_confirm_panes.h"

#include "data/roster/robot_servicer.h"
#include "data/roster/servicers.h"
#include "data/window_queries.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_style.h"
#include "unitdev/lists/compare_panels.h"
#include "data/providers/sys_text.h"

#include <cstdint>

namespace {

// Draw flags of the combined-rank chip's passes.
constexpr uint32_t kRankChipBase = 0x30000000;
// This bit is also part of kRankChipBase (0x30000000), so clearing the base flags clears it too.
// The overlay flag must be set after that, not before.
constexpr uint32_t kRankChipOverlay = 0x20000000;
constexpr uint32_t kRankChipColoured = drawflag::kColorOperation | drawflag::kPaletteOverride;
constexpr uint16_t kEmptySeatAlpha = 128;
constexpr uint16_t kOpaqueAlpha = 255;
constexpr uint8_t kAllTerrains = 0xFF;
constexpr int32_t kOkAction = 0;

// Puts a small number into the pointer argument itself. The result is not an address and must not
// be dereferenced.
void* AsValue(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

// Four ranks and the mask of the chip's pass.
struct RankChip {
    uint8_t ranks[4];
    // Bit t belongs to ranks[t], the same numbering as in RankMasks.
    uint8_t mask;
};

const UnitStatSnapshot* Records(const DrawParam* param) {
    return param != nullptr ? static_cast<const UnitStatSnapshot*>(param->userData) : nullptr;
}

// A unit takes two picture parts, the pilot at picture and the robot at picture + 1. Without a
// robot, its name and picture are left out.
void DrawPictures(KZT_Skin& skin, SkinRecord part, const UnitStatSnapshot& record, int picture, int name,
                  DrawParam* param) {
    skin.DrawSubPart21WithData(AsValue(vela::mt::GetPilotIdOrNone(record.pilot)), 0, part, picture, param);
    if (record.robot == nullptr) return;
    skin.DrawTextSubPart(GetRobotName(record.robot), part, name, param, 0);
    skin.DrawSubPart21WithData(AsValue(vela::mt::GetRobotSlotId(record.robot)), 0, part, picture + 1, param);
}

void DrawAbilities(KZT_Skin& skin, SkinRecord part, const UnitStatSnapshot& record, DrawParam* param) {
    for (int i = 0; i < 8; ++i) {
        // Image 0 of the part is the kill rank mark, so abilities 0 to 7 use images 1 to 8.
        if (record.abilities[i] != 0) skin.DrawImageSubPart(0, part, i + 1, param);
    }
}

void DrawHpEn(KZT_Skin& skin, SkinRecord part, const UnitStatSnapshot& record, DrawParam* param) {
    // Both sub-parts, 5 and 6, receive the whole block, so the order of the four values matters to
    // both.
    int32_t block[4] = {record.hp, record.maxHp, record.en, record.maxEn};
    skin.DrawSubPart21WithData(block, 0, part, 5, param);
    skin.DrawSubPart21WithData(block, 0, part, 6, param);
}

// Draws the values of a unit with a pilot. With another record given, the mixed ranks and pilot
// stats are coloured by comparison; a null one leaves them plain.
void DrawPilotPane(KZT_Skin& skin, SkinRecord part, const UnitStatSnapshot& record, const UnitStatSnapshot* other,
                   DrawParam* param) {
    skin.DrawTextSubPart(GetPilotName(const_cast<PilotObject*>(record.pilot)), part, 0, param, 0);
    if (record.killRankFlag != 0) skin.DrawImageSubPart(0, part, 0, param);
    skin.DrawSubPart21WithData(AsValue(record.killCount), 0, part, 0, param);
    uint8_t pilotRanks[4] = {record.pilotRanks[0], record.pilotRanks[1], record.pilotRanks[2], record.pilotRanks[3]};
    skin.DrawSubPart21WithData(pilotRanks, 0, part, 1, param);
    RankChip chip{{record.mixedRanks[0], record.mixedRanks[1], record.mixedRanks[2], record.mixedRanks[3]}, 0};
    if (other == nullptr) {
        skin.DrawSubPart21WithData(&chip, 0, part, 2, param);
    } else {
        // The chip is drawn in four passes: a base with mask 0, then the equal, lower and higher
        // ranks. A rank falls into just one of the three masks, so no rank is marked twice. A
        // lower rank value gets the colour for better.
        const RankMasks masks = CompareRanks(record.mixedRanks, other->mixedRanks);
        param->flags |= kRankChipBase;
        skin.DrawSubPart21WithData(&chip, 0, part, 2, param);
        param->flags &= ~kRankChipBase;
        param->flags |= kRankChipOverlay;
        chip.mask = masks.equal;
        skin.DrawSubPart21WithData(&chip, 0, part, 2, param);
        param->flags |= kRankChipColoured;
        param->paletteIndex = comparepanel::kBetter;
        chip.mask = masks.lower;
        skin.DrawSubPart21WithData(&chip, 0, part, 2, param);
        param->paletteIndex = comparepanel::kWorse;
        chip.mask = masks.higher;
        skin.DrawSubPart21WithData(&chip, 0, part, 2, param);
        // Without this the robot ranks and everything drawn after them would inherit the overlay
        // and the colouring.
        param->flags &= ~(kRankChipOverlay | kRankChipColoured);
    }
    uint8_t robotRanks[4] = {record.robotRanks[0], record.robotRanks[1], record.robotRanks[2], record.robotRanks[3]};
    skin.DrawSubPart21WithData(robotRanks, 0, part, 3, param);
    uint8_t movement = record.movement;
    skin.DrawSubPart21WithData(&movement, 0, part, 4, param);
    DrawHpEn(skin, part, record, param);
    DrawAbilities(skin, part, record, param);
    const int32_t values[4] = {record.level, record.will, record.sp, record.zeroValue};
    // Number parts are numbered throughout: 0 to 3 here, 4 to 9 for the pilot stats and 10 to 12
    // for the combat stats.
    for (int i = 0; i < 4; ++i) skin.DrawNumberSubPart(values[i], part, i, param);
    for (int i = 0; i < 6; ++i) {
        // A copy keeps the colour of one stat from reaching the next number or the caller's
        // parameter.
        DrawParam stat = *param;
        if (other != nullptr) {
            stat.flags |= drawflag::kPaletteOverride;
            stat.paletteIndex = CompareNumberColour(other->pilotStats[i], record.pilotStats[i]);
        }
        skin.DrawNumberSubPart(record.pilotStats[i], part, 4 + i, &stat);
    }
    for (int i = 0; i < 3; ++i) skin.DrawNumberSubPart(record.combatStats[i], part, 10 + i, param);
}

void DrawEmptySeat(KZT_Skin& skin, SkinRecord part, const UnitStatSnapshot& record, DrawParam* param) {
    param->flags |= drawflag::kAlpha;
    // 128 of 255 draws the pilot's part of the pane at about half opacity.
    param->alpha = kEmptySeatAlpha;
    const char* name = GetSysText("BTKW_DISPNAME_NOPILOT", 0);
    skin.DrawTextSubPart(name != nullptr ? name : "", part, 0, param, 0);
    // The zero style stays on, with the half alpha, up to the record's own values.
    param->flags |= drawflag::kDashes;
    skin.DrawSubPart21WithData(AsValue(0), 0, part, 0, param);
    // No rank is available for any terrain, and the full mask covers all four bits, so the overlay
    // pass applies to the whole chip.
    RankChip none{{kNoTerrainRank, kNoTerrainRank, kNoTerrainRank, kNoTerrainRank}, kAllTerrains};
    skin.DrawSubPart21WithData(none.ranks, 0, part, 1, param);
    param->flags |= kRankChipOverlay;
    skin.DrawSubPart21WithData(&none, 0, part, 2, param);
    param->flags &= ~kRankChipOverlay;
    const int32_t values[4] = {record.level, record.will, record.sp, record.zeroValue};
    for (int i = 0; i < 4; ++i) skin.DrawNumberSubPart(values[i], part, i, param);
    for (int i = 0; i < 6; ++i) skin.DrawNumberSubPart(record.pilotStats[i], part, 4 + i, param);
    // Ends the faded part. Movement, robot ranks, HP and EN, combat stats and abilities are drawn
    // opaque, although the seat is empty.
    param->alpha = kOpaqueAlpha;
    param->flags &= ~(drawflag::kAlpha | drawflag::kDashes);
    uint8_t movement = record.movement;
    skin.DrawSubPart21WithData(&movement, 0, part, 4, param);
    // The base pass waits until the alpha is restored, so the chip's base is not faded like its
    // overlay.
    none.mask = 0;
    param->flags |= kRankChipBase;
    skin.DrawSubPart21WithData(&none, 0, part, 2, param);
    param->flags &= ~kRankChipBase;
    uint8_t robotRanks[4] = {record.robotRanks[0], record.robotRanks[1], record.robotRanks[2], record.robotRanks[3]};
    skin.DrawSubPart21WithData(robotRanks, 0, part, 3, param);
    DrawHpEn(skin, part, record, param);
    for (int i = 0; i < 3; ++i) skin.DrawNumberSubPart(record.combatStats[i], part, 10 + i, param);
    DrawAbilities(skin, part, record, param);
}

void DrawUnitPane(SkinRecord subPart, DrawParam* param, int own) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, subPart);
    const UnitStatSnapshot* records = Records(param);
    if (part == nullptr || records == nullptr) return;
    const UnitStatSnapshot& record = records[own];
    // own is 0 or 1, so 1 - own is the other record of the pair.
    const UnitStatSnapshot& other = records[1 - own];
    // The nested draws use the same parameter and should not find the record pair there. The
    // references taken above stay valid, as they point at the records themselves.
    param->userData = nullptr;
    if (record.pilot == nullptr) {
        DrawEmptySeat(*skin, part, record, param);
        return;
    }
    // An empty seat on the other side gives nothing to compare with, so the pane is drawn without
    // comparison colours.
    DrawPilotPane(*skin, part, record, other.pilot != nullptr ? &other : nullptr, param);
}

}  // namespace

// Sorts the four ranks into three masks that together cover bits 0 to 3 without overlap. Ranks {1,
// 2, 3, 3} against {2, 2, 1, 3} give lower 0x1, equal 0xA and higher 0x4.
RankMasks CompareRanks(const uint8_t (&ranks)[4], const uint8_t (&other)[4]) {
    RankMasks masks;
    for (int t = 0; t < 4; ++t) {
        const auto bit = static_cast<uint8_t>(1u << t);
        if (ranks[t] == other[t]) masks.equal |= bit;
        if (ranks[t] < other[t]) masks.lower |= bit;
        if (ranks[t] > other[t]) masks.higher |= bit;
    }
    return masks;
}

void PilotTransferConfirm_DrawPictures(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, subPart);
    const UnitStatSnapshot* records = Records(param);
    if (part == nullptr || records == nullptr) return;
    // The first unit uses picture parts 0 and 1 with name 0, the second picture parts 2 and 3 with
    // name 1.
    DrawPictures(*skin, part, records[0], 0, 0, param);
    DrawPictures(*skin, part, records[1], 2, 1, param);
}

void PilotTransferConfirm_DrawUnitPane0(SkinRecord subPart, DrawParam* param) { DrawUnitPane(subPart, param, 0); }
void PilotTransferConfirm_DrawUnitPane1(SkinRecord subPart, DrawParam* param) { DrawUnitPane(subPart, param, 1); }

void PilotTransferConfirm_DrawChip(SkinRecord subPart, DrawParam* param) {
    // The save and the restore enclose the glyph drawing and run as a pair even when there is no
    // part to draw.
    SaveTextStyleExtras();
    KZT_Skin* skin = GetSystemSkin();
    if (SkinRecord part = ImagePartOf(skin, subPart); part != nullptr && param != nullptr) {
        DrawKeyGlyph(*skin, part, 0, kOkAction, param);
    }
    RestoreTextStyleBackup();
}

SkinCallbacks PilotTransferConfirmParts() {
    // The position in the table is the part number; part 0 has no callback. The array is static,
    // so the returned value can refer to it after the call.
    static constexpr SkinCallback kParts[5] = {nullptr, PilotTransferConfirm_DrawPictures,
                                               PilotTransferConfirm_DrawUnitPane0, PilotTransferConfirm_DrawUnitPane1,
                                               PilotTransferConfirm_DrawChip};
    return kParts;
}
