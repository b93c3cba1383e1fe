// The panes of the crystal window, its question windows and the TAC options list of the product list.
#include <array>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "intermission/scenekit/scene_text_format.h"
#include "rules/providers/text_table.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/training/action_glyph.h"
#include "unitdev/training/crystal_scene.h"

namespace crystal_panes {
namespace {

// Turns the scene's cursor, yes/no choice and asked-about option, together with the TAC stage and
// chips, into text, numbers and shifted images. The panes only read that state; the DrawParam
// fields they change are put back before they return, so the next pane starts from the caller's
// values. A callback receives just a sub-part and a param, so the tier or group it serves is fixed
// as a template argument. The tables at the end give each window its callbacks by index, with
// entry 0 left empty.
constexpr int32_t kTiers = 4;
constexpr int32_t kOptionsPerTier = 3;
constexpr uint32_t kObtainedColour = 0xFF80FF80u;  // RGBA
constexpr uint32_t kShortColour = 0xFF8080FFu;
constexpr uint16_t kHalfAlpha = 128;
constexpr float kDesignHeight = 720.0f;
constexpr float kCrystalCursorPitch = 56.0f;
constexpr float kListPitch = 40.0f;
constexpr std::size_t kQuestionLineSize = 512;

int32_t CursorPosition() { return GetCrystalSceneState().cursor.state[0]; }
// Converts design pixels to skin units, in which the 720-pixel height spans 2.0: a pitch of 56
// becomes about 0.156 and one of 40 about 0.111.
float Pixels(float pixels) { return 2.0f * pixels / kDesignHeight; }
// IsTacOptionOpen is true while an option has not been obtained, hence the negation.
bool Obtained(int32_t option) { return !IsTacOptionOpen(option); }
// Reverses the byte order, so 0xFF80FF80 becomes 0x80FF80FF.
uint32_t Rgba(uint32_t rgba) {
    // DrawParam keeps its override as bytes R, G, B, A.
    return (rgba >> 24 & 0xFFu) | (rgba >> 8 & 0xFF00u) | (rgba << 8 & 0xFF0000u) | (rgba << 24 & 0xFF000000u);
}

// Fills text parts 0 and 1 for both the crystal header and the options list, so the list's own
// names have to start at part 2.
void DrawStageAndCursorText(PaneDrawContext& ctx) {
    ctx.DrawText(TextTable::GetDigitText(GetTacStage()), 0, 0, false);
    ctx.DrawText(CrystalCursorTextKey(CursorPosition()), 1, 0, true);
}

// ---- The crystal window ----

void PaneHeader(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    DrawPaneNumber(ctx, GetChips(), 0);
    DrawStageAndCursorText(ctx);
}

// One tier row (tiers 1..4): three names and their costs by the state of each option.
void DrawCrystalTier(SkinRecord sub, DrawParam* param, int32_t tier) {
    PaneDrawContext ctx(sub, param);
    const int32_t stage = GetTacStage();
    // Saved because each column changes alpha and flags, and one option's look must not carry over
    // to the next.
    const uint16_t alpha = param->alpha;
    const uint32_t flags = param->flags;
    for (int32_t column = 0; column < kOptionsPerTier; ++column) {
        // Options count from 1 across the tiers: tier 2, column 0 gives 3 + 0 + 1 = 4.
        const int32_t option = (tier - 1) * kOptionsPerTier + column + 1;
        param->alpha = static_cast<uint16_t>(alpha * kHalfAlpha / 256);
        param->flags = flags;
        // Tiers more than two above the stage keep their names hidden: at stage 0 these are tiers
        // 3 and 4. CrystalCursorTextKey uses the same limit, so the two must change together.
        if (tier > stage + 2) {
            ctx.DrawText(TextTable::GetLine("Com_Q7", 0, {}), column, 0, false);
            continue;
        }
        // Options passed over in a decided tier keep their name at half alpha but lose their cost,
        // as they can no longer be bought.
        const bool showCost = !Obtained(option) && tier > stage;
        // At stage 1, an obtained option of tier 1 is coloured at full alpha, tier 2 is plain at
        // full alpha, and tier 3 is dimmed at half alpha.
        if (Obtained(option)) {
            param->alpha = alpha;
            param->flags |= drawflag::kColorOverride;
            param->colorOverride = Rgba(kObtainedColour);
        } else if (tier == stage + 1) {
            param->alpha = alpha;
        } else if (tier == stage + 2) {
            ctx.BeginDim();
        }
        ctx.DrawText(GetTacOptionName(option), column, 0, false);
        param->flags = flags;
        if (showCost) {
            // The shortage colour is limited to the buyable tier; costs one tier higher stay plain
            // even when the chips don't cover them.
            if (tier == stage + 1 && !CanAffordTacOption(option)) {
                param->flags |= drawflag::kColorOverride;
                param->colorOverride = Rgba(kShortColour);
            }
            DrawPaneNumber(ctx, GetTacOptionCost(option), column);
            param->flags = flags;
        }
        ctx.EndDim();
    }
    param->alpha = alpha;
    param->flags = flags;
}

template <int Tier>
void PaneTier(SkinRecord sub, DrawParam* param) {
    DrawCrystalTier(sub, param, Tier);
}

void DrawCrystalCursor(SkinRecord sub, DrawParam* param, int32_t group, float pitch) {
    // All four cursor panes are called, but just the one holding the cursor draws: position 7
    // belongs to group 2 and is shifted by one pitch.
    if (CursorPosition() / kOptionsPerTier != group) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(CursorPosition() % kOptionsPerTier, Pixels(pitch));
}

template <int Group>
void PaneCursor(SkinRecord sub, DrawParam* param) {
    DrawCrystalCursor(sub, param, Group, kCrystalCursorPitch);
}

void PaneOkHint(SkinRecord sub, DrawParam* param) { DrawActionGlyph(sub, param, 0, kActionOk); }

// ---- The question windows ----

void PaneYesNo(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    ctx.DrawImage(GetCrystalSceneState().yesNo, 0, false);
}

void PaneQuestionLines(SkinRecord sub, DrawParam* param) {
    // Both question windows share this pane, so the current window decides the text key and
    // whether three or four lines are drawn.
    const bool threeLines = GetCrystalWindows().IsCurrent(kCrystalQuestion3Window);
    const char* key = threeLines ? "Factory_GetFuncType1" : "Factory_GetFuncType2";
    const int32_t option = GetCrystalSceneState().purchased;
    PaneDrawContext ctx(sub, param);
    std::array<char, kQuestionLineSize> line{};
    FormatSceneText(line, TextTable::GetLine(key, 0, {}), {GetTacOptionCost(option)});
    ctx.DrawText(line.data(), 0, 0, false);
    FormatSceneText(line, TextTable::GetLine(key, 1, {}), {GetTacOptionName(option)});
    ctx.DrawText(line.data(), 1, 0, false);
    for (int n = 2; n < (threeLines ? 3 : 4); ++n) {
        CopySceneText(line, TextTable::GetLine(key, n, {}));
        ctx.DrawText(line.data(), n, 0, false);
    }
}

// ---- The TAC options list ----

void PaneListBody(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    DrawStageAndCursorText(ctx);
    const int32_t stage = GetTacStage();
    const uint16_t alpha = param->alpha;
    const float baseY = param->y;
    for (int32_t tier = 1; tier <= kTiers; ++tier) {
        for (int32_t column = 0; column < kOptionsPerTier; ++column) {
            const int32_t option = (tier - 1) * kOptionsPerTier + column + 1;
            // Each name sits 40 design pixels below the one before, and y decreases downwards.
            param->y = baseY - Pixels(kListPitch) * static_cast<float>(column);
            param->alpha = Obtained(option) ? alpha : static_cast<uint16_t>(alpha * kHalfAlpha / 256);
            // Unlike the crystal window, the list names nothing beyond the decided tiers: at stage
            // 1, options 1 to 3 are named and the others show the placeholder.
            const char* name = Obtained(option) || tier <= stage ? GetTacOptionName(option)
                                                                 : TextTable::GetLine("Com_Q7", 0, {});
            ctx.DrawText(name, 1 + tier, 0, false);
        }
    }
    param->alpha = alpha;
    param->y = baseY;
}

template <int Group>
void PaneListCursor(SkinRecord sub, DrawParam* param) {
    DrawCrystalCursor(sub, param, Group, kListPitch);
}

void PaneListHints(SkinRecord sub, DrawParam* param) {
    DrawActionGlyph(sub, param, 0, kActionPrevious);
    DrawActionGlyph(sub, param, 1, kActionNext);
}

}  // namespace
}  // namespace crystal_panes

// PaneTier counts its tiers from 1, while PaneCursor counts its groups from 0, matching position /
// 3.
const SkinCallback kCrystalPanes[11] = {
    nullptr,
    crystal_panes::PaneHeader,
    crystal_panes::PaneTier<1>,
    crystal_panes::PaneTier<2>,
    crystal_panes::PaneTier<3>,
    crystal_panes::PaneTier<4>,
    crystal_panes::PaneCursor<0>,
    crystal_panes::PaneCursor<1>,
    crystal_panes::PaneCursor<2>,
    crystal_panes::PaneCursor<3>,
    crystal_panes::PaneOkHint,
};

const SkinCallback kCrystalQuestionPanes[3] = {nullptr, crystal_panes::PaneYesNo, crystal_panes::PaneQuestionLines};

const SkinCallback kTacOptionsListPanes[7] = {
    nullptr,
    crystal_panes::PaneListBody,
    crystal_panes::PaneListCursor<0>,
    crystal_panes::PaneListCursor<1>,
    crystal_panes::PaneListCursor<2>,
    crystal_panes::PaneListCursor<3>,
    crystal_panes::PaneListHints,
};
