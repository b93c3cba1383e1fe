/*
 * Starts, resets and steps the UI layer, and offers short setters and a drawing call on the shared
 * text style. InitUILayer brings up the skin, the system texts and the task managers in that
 * order. ResetUILayer closes the windows and drops the state they leave behind, without loading
 * anything again. RunUITaskLayers is the frame step for the timers and the help pop-up; it does
 * not run the task managers.
 */
#include "ui/ui_tasks.h"

#include "base/main_sequence_state.h"
#include "data/spirit_info_helper.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/text/text_style.h"
#include "ui/providers/mini_info.h"
#include "ui/providers/spirit_masks.h"
#include "ui/providers/music_lists.h"
#include "draw2d/language_files.h"
#include "base/pulse_timers.h"
#include "ui/key_help.h"
#include "ui/prologue.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/training/skill_route_window.h"
#include "ui/providers/unit_search.h"

namespace {

// The main-sequence state in which the frame step leaves the help pop-up alone.
constexpr uint32_t kHelpPausedState = 12;

}  // namespace

void InitUILayer() {
    CopySearchKeyLists();
    GetGLib();
    InitSkinManager();
    LoadSkin();
    const int language = GetLanguage();
    if (KZT_SkinManager* skins = GetSkinManager(); skins != nullptr && language >= 0 && language < kUiLanguageCount) {
        // Recording the column gives ReloadSystemTexts the value it compares with when the
        // language changes. A language outside the table leaves the skin's column as it is.
        skins->skin.textColumn = kLanguageSkinTextColumn[static_cast<std::size_t>(language)];
    }
    LoadSysText();
    // This builds the node pool, so tasks can be opened only after it.
    InitUITaskSystem();
    BuildSpiritCommandMasks();
    ResetPulseTimers();
    ResetHelpMessageShown();
    ClearHelpMessage();
}

void ResetUILayer() {
    ResetPulseTimers();
    ResetHelpMessageShown();
    ResetMiniInfoWindowState();
    ClearHelpMessage();
    DestroyCustomMusicList();
    // Every manager's tasks are closed and deleted here: they are entered in the allocation registry, and a
    // release-all after this reset must not free a task that a manager still lists.
    GetBattleTaskMng().CloseAll();
    CloseAllUITasks();
    SetTextFitFlag(0);
    TextStyle& style = GetTextStyle();
    style.Reset();
    style.atlasIndex = 0;
    ClosePrologue();
    KZT_SpiritInfoHelper::DestroyInstance();
    ResetScreenTransition();
    CloseSkillRouteWindow();
    ResetIntermissionListWindows();
    DestroyMusicSelectionList();
    if (KZT_SpiritInfoHelper::Existing() != nullptr) KZT_SpiritInfoHelper::DestroyInstance();
}

void RunUITaskLayers() {
    // Pulse timers advance in the paused state too; only the help pop-up is held.
    StepPulseTimers();
    if (static_cast<uint32_t>(GetMainSequence()) == kHelpPausedState) return;
    UpdateHelpMessage();
    RestoreHelpMessageInput();
}

void SetTextProportional(int value) { GetTextStyle().proportional = value; }

void SetTextProportionalSpacing(float spacing) { GetTextStyle().proportionalSpacing = spacing; }

void SetTextTabStop(int value, int index) { GetTextStyle().SetTabStop(value, index); }

// Takes the start in virtual-screen pixels, with fractions cut off, and returns the end of the
// drawn text through x and y. A null text leaves both unchanged.
void DrawTextLinesAtPixel(const char* text, float& x, float& y, float depth) {
    if (text == nullptr) return;
    TextStyle& style = GetTextStyle();
    style.ApplyGlobals(false);
    style.SetPixelPosition(static_cast<int32_t>(x), static_cast<int32_t>(y), depth);
    float endX = 0.0f;
    float endY = 0.0f;
    style.DrawLines(text, 0, &endX, &endY);
    int32_t width = 0;
    int32_t height = 0;
    GetVirtualScreenSize(width, height);
    // The end comes back in a -1 to 1 range and is turned into pixels: with a width of 1280, an
    // endX of 0.5 gives 1.5 * 1280 * 0.5 = 960.
    x = (endX + 1.0f) * static_cast<float>(width) * 0.5f;
    y = (endY + 1.0f) * static_cast<float>(height) * 0.5f;
}
