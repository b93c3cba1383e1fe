// What the simplified battle display draws each frame and where: the dark cover, the plate and its colour
// background, the units' map icons, the captions and indicators from the effect player's shared sheets, the value
// numbers and gauges, and the motions of the participant panels. Positions are in the 1920 x 1080 screen.
#include <cmath>
#include <cstring>
#include <numbers>

#include "battle/display/easy_battle_state.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/texture_group.h"
#include "map/map_icons.h"

namespace {

using vela::mt::Coordinator;

constexpr const char* kMapWeaponPlate = "KZFK_MapPlate_MapWeapon";
constexpr const char* kBattlePlateBack = "KZFK_MapPlate_EasyBattle_b";
constexpr const char* kBattlePlateFront = "KZFK_MapPlate_EasyBattle_a";
constexpr const char* kNumberProgram = "KZPK_HP_SJ_28_EasyBattle";
constexpr const char* kGaugeProgram = "KZPK_HP_Gauge_SS21";
constexpr int kCaptionSheet = 6;
constexpr int kIndicatorSheet = 7;
constexpr float kIndicatorWidth = 224.0f;
constexpr float kIndicatorHeight = 40.0f;
constexpr uint8_t kCoverAlpha = 160;
constexpr int32_t kFullTurn = 4096;
constexpr int32_t kHalfTurn = 2048;
constexpr int32_t kQuarterTurn = 1024;
// The offset grows by 16 a frame, so the panel is fully out after 128 / 16 = 8 steps and is then
// held there.
constexpr float kSlideLimit = 128.0f;
constexpr float kSlideStep = 16.0f;
constexpr int32_t kJitterPeak = 11;
constexpr VirtualScreenPoint kMapWeaponSlot1{512.0f, 610.0f};

// Sheet 7's rows, by name.
constexpr std::array<const char*, 8> kIndicatorRows = {
    "KZIK_EasyBattle_Special_Dw_Nouryoku", "KZIK_EasyBattle_Special_X_Battle",
    "KZIK_EasyBattle_Special_Dw_Kiryoku",  "KZIK_EasyBattle_Special_Dw_SP",
    "KZIK_EasyBattle_Special_Dw_EN",       "KZIK_EasyBattle_Special_Dw_Undou",
    "KZIK_EasyBattle_Special_Dw_Shoujunn", "KZIK_EasyBattle_Special_Dw_Tekiou"};
constexpr std::array<VirtualScreenPoint, 3> kIndicatorPositions = {
    VirtualScreenPoint{1292.8f, 518.4f}, VirtualScreenPoint{179.2f, 518.4f}, VirtualScreenPoint{563.2f, 518.4f}};

// The sixteen backgrounds: "KZFK_EasyBattle_Back_Col_" and a letter for each side code (left first).
constexpr std::array<const char*, 16> kBackgrounds = {
    "KZFK_EasyBattle_Back_Col_BB", "KZFK_EasyBattle_Back_Col_BY", "KZFK_EasyBattle_Back_Col_BG",
    "KZFK_EasyBattle_Back_Col_BR", "KZFK_EasyBattle_Back_Col_YB", "KZFK_EasyBattle_Back_Col_YY",
    "KZFK_EasyBattle_Back_Col_YG", "KZFK_EasyBattle_Back_Col_YR", "KZFK_EasyBattle_Back_Col_GB",
    "KZFK_EasyBattle_Back_Col_GY", "KZFK_EasyBattle_Back_Col_GG", "KZFK_EasyBattle_Back_Col_GR",
    "KZFK_EasyBattle_Back_Col_RB", "KZFK_EasyBattle_Back_Col_RY", "KZFK_EasyBattle_Back_Col_RG",
    "KZFK_EasyBattle_Back_Col_RR"};

// The input actions whose glyphs the plate's two elements show: "Fast_fwd" and "Cancel".
constexpr int32_t kFastForwardAction = 14;
constexpr int32_t kCancelAction = 1;

// Callback 1 of the front plate's sub-parts.
constexpr SkinCallback kPlateCallbacks[] = {nullptr, EasyBattlePlateElementHook};

float Outwards(int side) { return side == 0 ? 1.0f : -1.0f; }

bool IsHighlightedSpecial(int16_t kind) {
    switch (kind) {
    case 100:
    case 3:
    case 5:
    case 7:
    case 555:
    case 666:
    case 777:
    case 888: return true;
    default: return false;
    }
}

// A skin draw at a point of the 1920 x 1080 screen, converted by the skin's design size.
void PlaceAt(const KZT_Skin& skin, DrawParam& param, float x, float y) {
    int32_t width = 1920;
    int32_t height = 1080;
    skin.GetScreenSize(width, height);
    if (width <= 0 || height <= 0) return;
    // Turns the point into an offset from the screen centre. With a 1920 x 1080 design size, x
    // 1920 gives (1920 - 960) * 2 / 1920 = 1 and y 540 gives 0. A size of zero or less has already
    // returned and leaves the position as it was.
    param.x = (x - 960.0f) * 2.0f / static_cast<float>(width);
    param.y = (y - 540.0f) * 2.0f / static_cast<float>(height);
}

// A quad of the effect player's shared sheet; nothing when the set does not hold the sheet.
void DrawSheetQuad(int sheet, VirtualScreenPoint at, VirtualScreenPoint size, VirtualScreenPoint uv) {
    auto* group = const_cast<TextureGroup*>(GetSharedEffectTextures());
    if (group == nullptr || sheet >= group->count) return;
    SetTexture2D(group, sheet);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    // The quad is twice the size of the sheet region it shows: a 224 x 40 indicator covers 448 x
    // 80 on the screen.
    SetQuadRect(quad, at.x, at.y, size.x * 2.0f, size.y * 2.0f, 0.0f);
    quad->SetUvRect(uv.x, uv.y, size.x, size.y);
    quad->SetColorBytes(255, 255, 255, 255);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

// Enters an icon in the frame's list; none without a unit.
void ListIcon(EasyBattleState& s, Coordinator* unit, VirtualScreenPoint at, int side, uint32_t colour) {
    // Entries past the list's capacity are dropped silently. Later entries are drawn over earlier
    // ones, so the order of the calls decides what lies on top.
    if (unit == nullptr || s.iconCount >= static_cast<int32_t>(s.icons.size())) return;
    s.icons[static_cast<size_t>(s.iconCount++)] = EasyBattleIcon{unit, at, side, colour};
}

void DrawSideIcons(EasyBattleState& s, int side) {
    const BattleActionRecord& r = *s.record;
    const bool otherSide = EasyRecordSide(r) != side;
    const ActionParticipant* entries = r.participants;
    // Slot 1 goes first so that slot 0's icon is drawn over it.
    for (int k = 1; k >= 0; --k) {
        if (s.hidden[side][k] != 0) continue;
        uint32_t colour = s.memberColours[side][k];
        if (k == 0 && r.supportAttacker != 0) colour = s.supportAttackerColours[side];
        // Decided last, so grey replaces the colours picked above on the side that is not acting
        // and for special kinds outside the highlighted list. The hidden flag is separate and
        // keeps an icon out of the list altogether.
        if (otherSide || !IsHighlightedSpecial(entries[k].specialKind)) colour = kEasyIconGrey;
        ListIcon(s, s.members[side][k], s.panels[side][EasyEntrySlot(entries[k])], side, colour);
    }
    Coordinator* supportDefender = s.summary.units[side][1];
    if (r.comboWeapon == 0) {
        // A support defender who already stands in a member slot is not listed twice.
        if (supportDefender != s.members[side][0] && supportDefender != s.members[side][1]) {
            ListIcon(s, supportDefender, s.supportDefencePanels[side], side, s.supportDefenceColours[side]);
        }
    } else if (!otherSide) {
        // Combination partners appear on the acting side alone, and one who already stands in slot
        // 0 is skipped. The first partner also disappears while the side's support-defence colour
        // is hidden.
        for (int k = 0; k < 3; ++k) {
            Coordinator* partner = s.summary.units[side][2 + k];
            if (partner == s.members[side][0]) continue;
            if (k == 0 && s.supportDefenceColours[side] == kEasyIconHidden) continue;
            ListIcon(s, partner, s.comboPanels[side][k], side, kEasyIconWhite);
        }
    }
}

// The panel a sine move of a participant shifts, and where it rests.
VirtualScreenPoint* MovedPanel(EasyBattleState& s, int32_t participant, VirtualScreenPoint& home) {
    const BattleActionRecord& r = *s.record;
    const ActionParticipant& e = r.participants[participant];
    const int side = EasyRecordSide(r);
    // With no panel to move, the motion still counts through its phases and ends in time;
    // AnimateParticipantPanel tests for null before it writes.
    if (r.supportAttacker != 0 || e.resultKind == 2 || e.resultKind == 3) return nullptr;
    if (r.supportDefence != 0 && participant == 0) {
        home = EasyBattleHomePanel(s, side, 0);
        bool memberDefends = false;
        // A support defender who is also a member is drawn from a member panel and not from the
        // support panel, so the member panel is the one that has to move.
        for (int k = 0; k < 2; ++k) {
            memberDefends = memberDefends || (s.members[k][0] != nullptr && s.members[k][0] == s.summary.units[k][1]);
        }
        return memberDefends ? &s.panels[side][0] : &s.supportDefencePanels[side];
    }
    home = EasyBattleHomePanel(s, side, EasyEntrySlot(e));
    return &s.panels[side][EasyEntrySlot(e)];
}

void EndSlide(EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    s.slideOffset = 0.0f;
    s.slideQuarter = 0;
    s.memberColours[EasyRecordSide(r)][EasyEntrySlot(r.participants[participant])] = kEasyIconWhite;
    for (int side = 0; side < 2; ++side) {
        s.supportAttackerColours[side] = kEasyIconWhite;
        // The lock marks a support defender whose icon CheckParticipantLeaves hid; turning it
        // white here would bring that icon back.
        if (s.supportDefenceLocked[side] == 0) s.supportDefenceColours[side] = kEasyIconWhite;
    }
}

// The final placement of the support-defence slide, made once at its second quarter.
void PlaceSupportDefence(EasyBattleState& s, int32_t participant) {
    const int side = EasyRecordSide(*s.record);
    // Entry 1 moves panel 1 to slot 0's home without asking for a placement. For entry 0,
    // placement 1 moves the support panel there, placement 2 moves panel 1 there, and placement 3
    // moves panel 0 to slot 1's home.
    if (participant == 1) {
        s.panels[side][1] = EasyBattleHomePanel(s, side, 0);
        return;
    }
    switch (GetSupportPlacement(s, participant)) {
    case 1: s.supportDefencePanels[side] = EasyBattleHomePanel(s, side, 0); break;
    case 2: s.panels[side][1] = EasyBattleHomePanel(s, side, 0); break;
    case 3: s.panels[side][0] = EasyBattleHomePanel(s, side, 1); break;
    default: break;
    }
}

void StepSlide(EasyBattleState& s, int32_t participant, ActionParticipant& e, int32_t phase) {
    const int side = EasyRecordSide(*s.record);
    const uint32_t memberColour = s.memberColours[side][EasyEntrySlot(e)];
    if (s.supportDefenceLocked[side] == 0) s.supportDefenceColours[side] = memberColour;
    const float out = Outwards(side);
    if (phase <= kQuarterTurn) {
        // The offset grows by frames and not by the phase value. On the third frame it is 48, so a
        // right-side panel stands at its home x + 48 and a left-side one at its home x - 48.
        s.slideOffset = std::min(kSlideLimit, s.slideOffset + kSlideStep);
        const int32_t placement = GetSupportPlacement(s, participant);
        const bool both = s.kind5 != 0;
        if (both || placement == 1 || placement == 2) {
            s.panels[side][0].x = EasyBattleHomePanel(s, side, 0).x + out * s.slideOffset;
        }
        if (both || placement == 3) s.panels[side][1].x = EasyBattleHomePanel(s, side, 1).x + out * s.slideOffset;
    } else if (s.slideQuarter == 0) {
        // Runs once, after the phase has passed a quarter turn; slideQuarter guards it. The
        // outward positions come first because PlaceSupportDefence may then give one of the same
        // panels another home, and the opposite order would push it out again.
        s.panels[side][0].x = EasyBattleHomePanel(s, side, 0).x + out * kSlideLimit;
        if (s.kind5 != 0) s.panels[side][1].x = EasyBattleHomePanel(s, side, 1).x + out * kSlideLimit;
        PlaceSupportDefence(s, participant);
        s.slideQuarter = 1;
    }
}

}  // namespace

VirtualScreenPoint EasyBattleHomePanel(const EasyBattleState& s, int32_t side, int32_t slot) {
    // A slot other than 1 counts as 0. Ordinary homes lie at side * 2 + slot, so the left side's
    // slot 1 is entry 3; map weapon homes are the same for both sides.
    const int k = slot == 1 ? 1 : 0;
    if (s.record != nullptr && s.record->mapWeapon != 0) return k == 0 ? EasyBattleMapWeaponPositions[0] : kMapWeaponSlot1;
    return EasyBattleSlotPositions[static_cast<size_t>((side != 0 ? 2 : 0) + k)];
}

const char* EasyBattleBackgroundName(uint8_t leftCode, uint8_t rightCode) {
    // A code must be a multiple of 4 up to 12; others give -1 and a null name, for which no
    // background is drawn. Left 8 and right 4 become 2 and 1, so the entry is 2 * 4 + 1 = 9, the
    // name ending in GY.
    auto letter = [](uint8_t code) { return code % 4 == 0 && code <= 12 ? code / 4 : -1; };
    const int left = letter(leftCode);
    const int right = letter(rightCode);
    if (left < 0 || right < 0) return nullptr;
    return kBackgrounds[static_cast<size_t>(left * 4 + right)];
}

void EasyBattlePlateElementHook(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || record == nullptr || param == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    if (part == nullptr) return;
    // Works on a copy, so the caller's parameters stay as they were. The inner block ends the
    // first key item's scope before the second one is set on the same copy.
    DrawParam glyph = *param;
    {
        const ScopedKeyItem key(glyph, ActionKeyItem(kFastForwardAction));
        skin->RunPartElement(part, 0, &glyph);
    }
    const ScopedKeyItem key(glyph, ActionKeyItem(kCancelAction));
    skin->RunPartElement(part, 1, &glyph);
}

// Draws from back to front: dark cover, plate, effects, icons. s.record must be set, since it
// chooses the plate. A missing primitive buffer costs the cover alone, and a missing skin the
// plate alone.
void DrawEasyBattleFrame(EasyBattleState& s) {
    SetColorOperation2D(1);
    SetDrawUntextured();
    if (Quad2D* cover = GetPrimitiveBuffer(4)) {
        SetQuadRect(cover, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f);
        cover->SetColorBytes(0x01, 0x01, 0x01, kCoverAlpha);
        SetScreenFitMode(3);
        DrawPrimitive2D(cover, kTopologyTriangleStrip, 4);
    }
    SetDrawTextured();
    if (s.skin != nullptr) {
        DrawParam& param = s.frameParams[0];
        InitDrawParam(param);
        if (s.record->mapWeapon != 0) {
            s.skin->DrawPartByName(kMapWeaponPlate, &param, nullptr);
        } else {
            s.skin->DrawPartByName(kBattlePlateBack, &param, nullptr);
            if (const char* back = EasyBattleBackgroundName(s.sideCodes[1], s.sideCodes[0])) {
                s.skin->DrawPartByName(back, &param, nullptr);
            }
            s.skin->DrawPartByName(kBattlePlateFront, &param, kPlateCallbacks);
        }
    }
    GetEasyBattleEffectLayer().update(3);
    SetVirtualScreen(4);
    // The effect slots leave blending off; the icons' clear texels must not cover the plate.
    SetColorOperation2D(1);
    DrawEasyBattleIcons(s);
}

void DrawEasyBattleIcons(EasyBattleState& s) {
    const BattleActionRecord& r = *s.record;
    // The list is rebuilt from empty on each call. A map weapon record shows the acting squad's
    // unit alone, in panel 0 of its side.
    s.iconCount = 0;
    if (r.mapWeapon != 0) {
        const int side = EasyRecordSide(r);
        Coordinator* first = r.squad != nullptr ? r.squad->Unit() : nullptr;
        ListIcon(s, first, s.panels[side][0], side, s.memberColours[side][0]);
    } else {
        DrawSideIcons(s, 0);
        DrawSideIcons(s, 1);
    }
    for (int32_t i = 0; i < s.iconCount; ++i) {
        const EasyBattleIcon& icon = s.icons[static_cast<size_t>(i)];
        // The colours in use are grey shades, white and the hidden colour, which read the same in either byte
        // order. Scale 1: the icon at its sheet's own size.
        DrawUnitMapIcon(Coordinator::GetRobotId(icon.unit), icon.at.x, icon.at.y, 0.0f, icon.facing, 0,
                        kMapIconNaturalHeight, 0, 0, icon.colour);
    }
}

void DrawEasyBattleCaption(EasyBattleState& s, int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(EasyBattleIndicatorSprites.size())) return;
    const EasyBattleIndicatorSprite& src = EasyBattleIndicatorSprites[static_cast<size_t>(row)];
    s.sprite = EasyBattleSprite{src.textureIndex & 0xFF, src.number, src.rightPosition, src.size,
                                src.mapWeaponPosition, src.textureOrigin, src.leftPosition};
    DrawEasyBattleSprite(s);
}

void DrawEasyBattleSprite(EasyBattleState& s) {
    const BattleActionRecord& r = *s.record;
    const VirtualScreenPoint at = r.mapWeapon != 0           ? s.sprite.mapWeapon
                                  : EasyRecordSide(r) == 0 ? s.sprite.right
                                                           : s.sprite.left;
    DrawSheetQuad(s.sprite.sheet, at, s.sprite.size, s.sprite.uv);
}

int32_t EasyBattleIndicatorRow(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < kIndicatorRows.size(); ++i) {
        if (std::strcmp(kIndicatorRows[i], name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// The place depends on the record and not on the participant, so two indicators drawn in one frame
// land on the same spot. Row 4 takes its picture from v = 40 * 4 = 160 on the sheet.
void DrawSpecialIndicator(EasyBattleState& s, const char* name, int32_t) {
    const int32_t row = EasyBattleIndicatorRow(name);
    // The names without a row of the sheet draw nothing.
    if (row < 0) return;
    const BattleActionRecord& r = *s.record;
    const VirtualScreenPoint at =
        kIndicatorPositions[r.mapWeapon != 0 ? 2 : static_cast<size_t>(EasyRecordSide(r))];
    s.indicatorDraw = EasyBattleIndicatorDraw{row, at};
    DrawSheetQuad(kIndicatorSheet, at, {kIndicatorWidth, kIndicatorHeight},
                  {0.0f, kIndicatorHeight * static_cast<float>(row)});
}

VirtualScreenPoint EasyBattleNumberAnchor(const EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    const ActionParticipant& e = r.participants[participant];
    const int side = EasyRecordSide(r);
    const bool left = side == 1;
    if (r.mapWeapon != 0) {
        const VirtualScreenPoint p = EasyBattleHomePanel(s, side, EasyEntrySlot(e));
        return {p.x + 60.0f, p.y - 10.0f};
    }
    const int32_t placement = GetSupportPlacement(s, participant);
    // PlaceSupportDefence puts panel 1 at slot 0's home for placement 2 and panel 0 at slot 1's
    // home for placement 3; these two cases move the number to match. On the left, placement 2
    // gives that home's x + 48.
    if (placement == 2 && EasyEntrySlot(e) == 1) {
        const VirtualScreenPoint p = EasyBattleHomePanel(s, side, 0);
        return {p.x + (left ? 48.0f : -160.0f), p.y - 10.0f};
    }
    if (placement == 3 && EasyEntrySlot(e) == 0) {
        const VirtualScreenPoint p = EasyBattleHomePanel(s, side, 1);
        return {p.x + (left ? 14.0f : -136.0f), p.y - 15.0f};
    }
    const VirtualScreenPoint p = EasyBattleHomePanel(s, side, EasyEntrySlot(e));
    return {p.x + (left ? 30.0f : -240.0f), p.y - 10.0f};
}

VirtualScreenPoint EasyBattleGaugeAnchor(const EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    const ActionParticipant& e = r.participants[participant];
    const int side = EasyRecordSide(r);
    const bool left = side == 1;
    const float lift = EasyEntrySlot(e) == 1 ? 20.0f : 0.0f;
    if (r.mapWeapon != 0) {
        const VirtualScreenPoint p = EasyBattleHomePanel(s, side, EasyEntrySlot(e));
        return {p.x - 330.0f, p.y + 40.0f};
    }
    // Placements 1 to 3 read the live panel, so the gauge follows a slide. The default reads the
    // home place, so the gauge stays still while its panel shakes.
    switch (GetSupportPlacement(s, participant)) {
    case 1: {
        const VirtualScreenPoint p = s.supportDefencePanels[side];
        return {p.x + (left ? -196.0f : 40.0f), p.y - lift};
    }
    case 2:
    case 3: {
        const VirtualScreenPoint p = s.panels[side][EasyEntrySlot(e)];
        return {p.x + (left ? -196.0f : 40.0f), p.y - lift};
    }
    default: {
        const VirtualScreenPoint p = EasyBattleHomePanel(s, side, EasyEntrySlot(e));
        return {p.x + (left ? -300.0f : 80.0f), p.y};
    }
    }
}

void DrawParticipantNumber(EasyBattleState& s, int32_t participant, int32_t value) {
    if (value < 0 || s.skin == nullptr) return;
    // The number and the gauge of a participant share this DrawParam, so both functions initialise
    // it first and no position or user data carries over.
    DrawParam& param = s.numberParams[participant];
    InitDrawParam(param);
    const VirtualScreenPoint at = EasyBattleNumberAnchor(s, participant);
    PlaceAt(*s.skin, param, at.x, at.y);
    param.userData = skinprog::WordData(value);
    s.skin->DrawProgramByName(kNumberProgram, &param);
}

void DrawParticipantGauge(EasyBattleState& s, int32_t participant, int32_t gauge) {
    // Gauge 0 fills integers 0 and 1 of the program data and any other value fills 2 and 3; the
    // remaining pair keeps its last values. The data lives in the participant and not in a local,
    // so the pointer given to the program stays valid after the return. It is updated even without
    // a skin.
    EasyBattleParticipant& p = s.parts[participant];
    const EasyBattleGauge& g = gauge == 0 ? p.hp : p.en;
    // The shown value truncated; exactly the start or the target when it stands there.
    p.program[gauge == 0 ? 0 : 2] = static_cast<int32_t>(g.shown);
    p.program[gauge == 0 ? 1 : 3] = g.max;
    if (s.skin == nullptr) return;
    DrawParam& param = s.numberParams[participant];
    InitDrawParam(param);
    const VirtualScreenPoint at = EasyBattleGaugeAnchor(s, participant);
    PlaceAt(*s.skin, param, at.x, at.y);
    // The gauge program reads the four integers at the user-data pointer.
    param.userData = p.program.data();
    s.skin->DrawProgramByName(kGaugeProgram, &param);
}

// Kind goes into the high four bits and amplitude into the low four, so both must lie in 0 to 15;
// step is kept in eight bits. Kind 2 with amplitude 12 is stored as 0x2C.
void StartPanelMotion(EasyBattleState& s, int32_t participant, int32_t kind, int32_t amplitude, int32_t step) {
    ActionParticipant& e = s.record->participants[participant];
    e.panelActive = 1;
    e.panelPhase = 0;
    e.panelStep = static_cast<uint8_t>(step);
    e.panelMotion = static_cast<uint8_t>(((kind & 0xF) << 4) | (amplitude & 0xF));
    s.motionStep = step;
}

int32_t StartPanelShake(EasyBattleState& s, int32_t participant) {
    // A step of 96 adds 96 * 16 = 1536 to the phase per frame. Kind 2 takes 1 off the amplitude at
    // each full turn of 4096, so 12 turns need 12 * 4096 / 1536 = 32 frames, after which the panel
    // is back home.
    StartPanelMotion(s, participant, 2, 12, 96);
    return 0;
}

void AnimateParticipantPanel(EasyBattleState& s, int32_t participant) {
    BattleActionRecord& r = *s.record;
    ActionParticipant& e = r.participants[participant];
    EasyBattleParticipant& p = s.parts[participant];
    const int side = EasyRecordSide(r);
    // Result kind 13 plays no motion: the part is marked done and in place at once, so the record
    // does not wait for it.
    if (e.resultKind == 13) {
        p.done = 1;
        p.inPlace = 1;
        e.displayStep = kEasyPartDone;
        return;
    }
    const int32_t kind = e.panelMotion >> 4;
    int32_t amplitude = e.panelMotion & 0xF;
    // The kind stays in panelMotion after a motion ends, so this branch can still tell what has to
    // happen once the motion is over.
    if (e.panelActive == 0) {
        // A finished slide holds back inPlace until its pause has run out; the other kinds set it
        // in their first inactive frame.
        if (kind == 7 && p.wait > 0) return;
        p.inPlace = 1;
        // After kind 6 and its pause, entry 0's unit takes over member slot 0 and the panel
        // returns to that slot's height. The slot keeps its former unit until then.
        if (participant == 0 && kind == 6 && p.wait == 0) {
            s.members[side][0] = r.participants[0].unit;
            s.members[side][1] = nullptr;
            s.panels[side][0].y = EasyBattleSlotPositions[static_cast<size_t>(side * 2)].y;
        }
        return;
    }
    auto finish = [&](uint8_t newAmplitude) {
        e.panelActive = 0;
        e.panelMotion = static_cast<uint8_t>((kind << 4) | newAmplitude);
    };
    int32_t phase = e.panelPhase + e.panelStep * 16;
    switch (kind) {
    case 2:
    case 4: {
        VirtualScreenPoint home;
        VirtualScreenPoint* panel = MovedPanel(s, participant, home);
        bool ended = false;
        if (phase >= kFullTurn) {
            // Keeping the rest beyond a full turn lets the sine run on smoothly: 3072 + 1536 =
            // 4608 becomes 512. Kind 4 ends after this one turn, kind 2 when its amplitude reaches
            // 0.
            phase -= kFullTurn;
            amplitude -= 1;
            ended = kind == 4 || amplitude <= 0;
        }
        if (ended) {
            // Set exactly home, because the last sine value may have left the panel to one side.
            if (panel != nullptr) panel->x = home.x;
            finish(static_cast<uint8_t>(std::max(amplitude, 0)));
            break;
        }
        const auto angle = static_cast<float>(phase) * 2.0f * std::numbers::pi_v<float> / kFullTurn;
        if (panel != nullptr) panel->x = home.x + std::sin(angle) * static_cast<float>(amplitude);
        e.panelMotion = static_cast<uint8_t>((kind << 4) | amplitude);
        break;
    }
    case 6:
    case 7:
        // Both end at half a turn and hold 30 frames; until then 6 takes the member's colour and 7 slides.
        if (phase >= kHalfTurn) {
            EndSlide(s, participant);
            p.wait = 30;
            finish(static_cast<uint8_t>(amplitude));
        } else if (kind == 6) {
            s.supportAttackerColours[side] = s.memberColours[side][EasyEntrySlot(e)];
        } else {
            StepSlide(s, participant, e, phase);
        }
        break;
    case 8: {
        VirtualScreenPoint& panel = s.panels[side][EasyEntrySlot(e)];
        const float home = EasyBattleHomePanel(s, side, EasyEntrySlot(e)).x;
        // Kind 8 uses panelStep as a countdown whose lowest bit flips the direction each frame,
        // and panelPhase as a flag: 0 while the amplitude grows, 1 while it shrinks. From
        // amplitude 1 it grows through 11 to 12 and falls to 0, 23 frames in all. The start must
        // not exceed 11, because equality with 11 is what turns it round.
        e.panelStep = static_cast<uint8_t>(e.panelStep - 1);
        panel.x = home + ((e.panelStep & 1) != 0 ? 1.0f : -1.0f) * static_cast<float>(amplitude);
        phase = e.panelPhase;
        if (phase == 0) {
            if (amplitude == kJitterPeak) phase = 1;
            ++amplitude;
        } else {
            --amplitude;
        }
        if (phase != 0 && amplitude <= 0) {
            panel.x = home;
            finish(0);
            e.panelPhase = static_cast<int16_t>(phase);
            return;
        }
        e.panelMotion = static_cast<uint8_t>((kind << 4) | amplitude);
        break;
    }
    // An unlisted kind ends at once; if it stayed active, the inactive branch that sets inPlace
    // would not be reached.
    default: finish(static_cast<uint8_t>(amplitude)); break;
    }
    e.panelPhase = static_cast<int16_t>(phase);
}

void DrawParticipantCaptions(EasyBattleState& s, int32_t participant) {
    const BattleActionRecord& r = *s.record;
    const ActionParticipant& e = r.participants[participant];
    if (participant == 0 && s.parts[0].inPlace == 0) {
        if (e.resultKind == 2) DrawEasyBattleCaption(s, 8);
        if (e.resultKind == 3) DrawEasyBattleCaption(s, 6);
        if (r.supportDefence != 0) DrawEasyBattleCaption(s, 7);
    }
    if (participant == 1 && s.parts[1].inPlace == 0 && r.supportDefence != 0) DrawEasyBattleCaption(s, 7);
    const bool comboShown = r.comboWeapon != 0 && (s.summary.units[0][2] != nullptr || s.summary.units[1][2] != nullptr);
    if (e.specialKind == 100) {
        if (participant == 0 && r.comboWeapon != 0) DrawEasyBattleCaption(s, 9);
        // Tests bits 17, 18 and 21, and one of them is enough. This name has no entry in
        // kIndicatorRows, so the call returns before drawing.
        if (participant == 1 && (e.resultFlags & 0x260000) != 0) {
            DrawSpecialIndicator(s, "KZIK_EasyBattle_Weapon_Assist", participant);
        }
        if (participant == 0 && comboShown) DrawEasyBattleCaption(s, 9);
    } else if (e.specialKind == 3 || e.specialKind == 7) {
        DrawSpecialIndicator(s, e.specialKind == 3 ? "KZIK_EasyBattle_Weapon_All" : "KZIK_EasyBattle_Weapon_Maximum",
                             participant);
        if (comboShown) DrawEasyBattleCaption(s, 9);
    }
}

void DrawParticipantIndicators(EasyBattleState& s, int32_t participant) {
    static constexpr std::array<const char*, 9> kGains = {
        nullptr,
        "KZIK_EasyBattle_Special_Up_HP",
        "KZIK_EasyBattle_Special_Up_SP",
        "KZIK_EasyBattle_Special_Up_Kiryoku",
        "KZIK_EasyBattle_Special_Dw_Kiryoku",
        "KZIK_EasyBattle_Special_Up_Nouryoku",
        "KZIK_EasyBattle_Special_Up_Spirit",
        nullptr,
        "KZIK_EasyBattle_Special_Up_KiryokuMAX"};
    // Ailment kinds 1 to 8 name the eight sheet rows in order, so kind n shows row n - 1; kind 5
    // is row 4.
    static constexpr std::array<const char*, 9> kAilments = {
        nullptr,
        "KZIK_EasyBattle_Special_Dw_Nouryoku",
        "KZIK_EasyBattle_Special_X_Battle",
        "KZIK_EasyBattle_Special_Dw_Kiryoku",
        "KZIK_EasyBattle_Special_Dw_SP",
        "KZIK_EasyBattle_Special_Dw_EN",
        "KZIK_EasyBattle_Special_Dw_Undou",
        "KZIK_EasyBattle_Special_Dw_Shoujunn",
        "KZIK_EasyBattle_Special_Dw_Tekiou"};
    const ActionParticipant& e = s.record->participants[participant];
    // Kinds 0 and 7 have no name and are skipped. Of the remaining names, just the one at index 4
    // has a sheet row, so the others draw nothing.
    if (e.gainKind > 0 && e.gainKind < 9 && kGains[static_cast<size_t>(e.gainKind)] != nullptr) {
        DrawSpecialIndicator(s, kGains[static_cast<size_t>(e.gainKind)], participant);
    }
    if (e.specialKind == 555 && kEasyPilotKind == 3) DrawSpecialIndicator(s, kGains[4], participant);
    if (e.ailmentKind > 0 && e.ailmentKind < 9) {
        DrawSpecialIndicator(s, kAilments[static_cast<size_t>(e.ailmentKind)], participant);
    }
}
