// The sound select screen's drawing: the background, the cursor and track-mark effects, the track names, the title
// line and the page numbers of the key-hint part.
#include "musicwindows/standalone/sound_select_internal.h"

#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "draw2d/texture_group.h"
#include "rules/providers/text_table.h"
#include "music/slots/bgm_display.h"

#include <cstdint>

namespace soundselect {
namespace {

// The start animation's end is found by equality with this frame, so it has to be a frame the slot
// really reaches.
constexpr int32_t kLastStartFrame = 179;
constexpr int kNoOutlineTextMode = 2;
constexpr float kTextX = 112.0f;
constexpr const char* kTitleKey = "CX_SOUNDSELECT_TITLE";
constexpr const char* kHintPart = "KZFK_PLAX_HINTS_SELECT_BACK_PAGE";
constexpr int kValueSubPart = 21;

// The page numbers the key-hint part shows (one-based).
struct PageNumbers {
    int32_t page;
    int32_t pages;
};

// Called back from DrawPartByName. The numbers sit on DrawKeyHints' stack, so the pointer is good
// only during that call.
void DrawSoundSelectPageNumbers(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || param == nullptr || param->userData == nullptr) return;
    const auto* numbers = static_cast<const PageNumbers*>(param->userData);
    skin->DrawSubPart21(numbers->page, record, 0, param);
    skin->DrawSubPart21(numbers->pages, record, 1, param);
}

// Moves the slot and advances it in one go. Within this drawing a slot that isn't placed in a
// frame does not advance either.
void PlaceAndStep(int32_t slot, int32_t y) {
    EffectSlot* s = GetEffectSlot(slot);
    if (s == nullptr) return;
    s->x = 0.0f;
    s->y = static_cast<float>(y);
    StepEffectSlot(s);
}

void DrawBackground(const Manager& manager) {
    const EffectSlot* background = GetEffectSlot(manager.backgroundSlot);
    if (background != nullptr && background->set1 != nullptr) {
        BindTextureGroupTexture(background->set1, 1);
        SetVirtualScreen(0);
        if (Quad2D* quad = GetPrimitiveBuffer(4)) {
            SetQuadRect(quad, 0.0f, 0.0f, 960.0f, 544.0f, 0.0f);
            quad->SetUvRect(0.0f, 0.0f, 1280.0f, 720.0f);
            quad->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
            SetScreenFitMode(3);
            DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
        }
    }
    // Set even when there was no background to draw, so that what follows finds the same virtual
    // screen in both cases.
    SetVirtualScreen(2);
}

// All rows share two slots, one per kind of mark, so each row moves the slot to its own offset and
// steps it there. The flags are set again each time to keep the mark looping.
void DrawSoundSelectTrackMark(const Work& work, int32_t id, int32_t offset) {
    const int32_t slot = work.slots[IsAlternateBgm(id) ? kAlternateMark : kPlainMark];
    if (EffectSlot* s = GetEffectSlot(slot)) {
        s->hold = 0;
        s->pause = 0;
        s->loop = 1;
    }
    PlaceAndStep(slot, offset);
}

void DrawTrack(const Manager& manager, const Work& work, int32_t row, bool cursor) {
    const int32_t id = IdAt(manager, work.pages.page * kSoundSelectRowsPerPage + row);
    if (id < 0) return;
    // Only the cursor row sets a colour; the others use the one already current. That is why Draw
    // leaves the cursor row to the end.
    if (cursor) SetTextColorIndex(0);
    SetTextStyleExtraFlag(1);
    SetTextStyleExtraValue(0);
    DrawSoundSelectTrackMark(work, id, SoundSelectRowOffset(row));
    TextStyle& style = GetTextStyle();
    style.atlasIndex = IsKoreanFontActive() ? kNoOutlineTextMode : 0;
    DrawTextAligned(GetBgmName(id), kTextX, static_cast<float>(SoundSelectTextRow(row)), 1.0f, 0);
    // Put back so the font mode doesn't carry over into the texts drawn next.
    style.atlasIndex = 0;
}

void DrawTitleLine(const Manager& manager, const Work& work) {
    ClearTextShadow();
    SetTextSize(23, 30, 23, 30);
    SetTextColorIndex(3);
    const char* title = TextTable::GetLine(kTitleKey, 0, {});
    DrawTextAligned(title != nullptr ? title : "", 80.0f, 653.0f, 0.0f, 0);
    // The group shown belongs to the track under the cursor, not the one playing. On an empty row
    // only the title appears.
    const int32_t id = IdAt(manager, work.pages.page * kSoundSelectRowsPerPage + work.pages.row);
    if (id < 0) return;
    SetTextColorIndex(0);
    const char* group = GetBgmGroupName(work.rows[static_cast<std::size_t>(id)].group);
    DrawTextAligned(group != nullptr ? group : "", 176.0f, 653.0f, 1.0f, 0);
}

void DrawKeyHints(const Work& work) {
    ResetTextStyle();
    SaveTextStyleExtras();
    ResetShadersIfChanged(0, 1);
    if (KZT_Skin* skin = GetSystemSkin()) {
        // Pages count from zero inside and from one on screen: page 0 with lastPage 4 shows 1 and
        // 5.
        PageNumbers numbers{work.pages.page + 1, work.pages.lastPage + 1};
        DrawParam param;
        InitDrawParam(param);
        param.x = -0.08f;
        param.userData = &numbers;
        // The position in the array matters: the page numbers are the second callback, and the
        // first is left empty.
        const SkinCallback callbacks[2] = {nullptr, DrawSoundSelectPageNumbers};
        skin->DrawPartByName(kHintPart, &param, callbacks);
    }
    ResetShadersIfChanged(1, 1);
    RestoreTextStyleBackup();
}

}  // namespace

void BlackOut() { DrawColorRect(-1.0f, -1.0f, 1.0f, 1.0f, 1, 1, 1, 255, 0, 1.0f); }

// Draws one frame from back to front: background, cursor, playing marks, track names, title and
// hints. It also moves the playing state on, ending the start animation and clearing nowPlaying
// when the music stops, so it is more than a pure drawing call.
void Draw(Manager& manager, Work& work) {
    ResetShadersIfChanged(1, 0);
    if (manager.startAnimation == 0) {
        if (EffectSlot* s = GetEffectSlot(work.slots[kNowPlaying])) s->hold = 1;
    }
    DrawBackground(manager);
    const SoundSelectPageRange range = GetSoundSelectPageRange(work.pages);
    // An empty page has no row for the cursor to stand on.
    if (range.number > 0) PlaceAndStep(work.slots[kCursor], SoundSelectRowOffset(work.pages.row));
    const int32_t playingRow = PlayingRowOnPage(manager, work);
    if (manager.startAnimation != 0) {
        // On another page the start effect is not stepped, so its animation waits and goes on when
        // the player returns to the track's page.
        if (playingRow >= 0) PlaceAndStep(work.slots[kStart], SoundSelectRowOffset(playingRow));
        if (GetEffectFrame(work.slots[kStart]) == kLastStartFrame) {
            manager.startAnimation = 0;
            // Back to the first frame, so GetEffectFrame doesn't go on reporting the last one.
            if (EffectSlot* s = GetEffectSlot(work.slots[kStart])) {
                s->frame = static_cast<int16_t>(kSlotFrames[kStart].first);
                s->hold = 1;
            }
        }
    }
    if (manager.nowPlaying != 0) {
        // The flag is cleared before the mark is placed, so the mark is stepped once more in this
        // frame and left out from the next.
        if (Services().IsBgmStopped()) manager.nowPlaying = 0;
        if (playingRow >= 0) PlaceAndStep(work.slots[kNowPlaying], SoundSelectRowOffset(playingRow));
    }
    SetTextSize(30, 30, 30, 30);
    for (int32_t row = 0; row < range.number; ++row) {
        if (row != work.pages.row) DrawTrack(manager, work, row, false);
    }
    // Drawn last because its colour would otherwise stay set for the rows after it. The test skips
    // it when the cursor lies past the filled rows.
    if (work.pages.row < range.number) DrawTrack(manager, work, work.pages.row, true);
    DrawTitleLine(manager, work);
    DrawKeyHints(work);
}

}  // namespace soundselect
