// The encyclopedia's side of what the message layer asks of it (dialogue/encyclopedia_calls.h and the message
// text draws of dialogue/text/styled_text_draw.h).
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/text/styled_text_draw.h"

#include "data/scenario/keyword_data.h"
#include "draw2d/text/text_style.h"
#include "data/providers/character_name_runtime_info.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "data/providers/fade_state.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/pages/input_queries.h"
#include "data/services/seen_entries.h"
#include "encyclopedia/entries/spoiler_text.h"
#include "data/providers/story_window_layouts.h"
#include "data/providers/wrap_face.h"

namespace {

// One slot, not a stack: a second save before the restore overwrites the first.
TextStyleState g_savedTextState;

}  // namespace

namespace ency_calls {

void ResetCharacterNamePositions() { CharacterNameRuntimeInfo::Instance()->ResetNames(); }
void SetCharacterNameFirstFlag() { CharacterNameRuntimeInfo::Instance()->StartCollecting(); }
void SetCharacterNameSecondFlag() { CharacterNameRuntimeInfo::Instance()->EnableHighlight(); }

void SetCharacterNameRecord(const vela::mt::ScriptCommandRecord* command) {
    CharacterNameRuntimeInfo::Instance()->SetNameCommand(command, 0);
}
void SortCharacterNames() { CharacterNameRuntimeInfo::Instance()->CompactNames(); }

// Ids 0 to 255 are marked; -1 or 256, for example, is ignored, which keeps the index inside the
// 256-bit set.
void MarkKeywordSeen(int32_t id) {
    if (id >= 0 && id < 256) SetSeenBit256(id);
}

// The description starts as the after-clear text, which is what the caller gets if the
// substitution leaves it alone. Only the pointer is returned, as the record itself ends with this
// call.
const char* ResolveAfterClearCommentary(const vela::mt::KeywordRecord& keyword) {
    KeywordEntryText record;
    record.description = keyword.texts[vela::mt::kKeywordAfterClear];
    SubstituteSpoilerText(true, record, keyword);
    return record.description;
}

bool LoadKeywordDefinitions() { return EnsureKeywordDefinitions(); }

// The qualifier is needed: inside this namespace the bare name would find this function and call
// itself.
void ReleaseFadeState() { rask::mt::ReleaseFadeState(); }
void CountDownFadeState() { rask::mt::FadeState::Instance()->CountDown(); }
bool IsFadeStateHeld() { return rask::mt::FadeState::Instance()->IsScreenFadeHeld(); }
bool IsFadeStateIdle() { return rask::mt::FadeState::Instance()->IsScreenFadeIdle(); }
// The enabled, input and page-ended flags go with the control. They default to 0, so link handling
// has to be switched on again for the next one.
void DestroyControlEncyclopedicExe() { ControlEncyclopedicExe::DestroyInstance(); }
void DestroyPilotEncyclopedicExe() { PilotEncyclopedicExe::DestroyInstance(); }
void DestroyWrapFace() { rask::mt::WrapFace::DestroyInstance(); }
void DestroyCharacterNameRuntimeInfo() { CharacterNameRuntimeInfo::DestroyInstance(); }
void DestroyIndicesListOfRuntimeMake() { MtA::Ency::IndicesListOfRuntimeMake::DestroyInstance(); }
void ResetEncyclopediaDirector() { AbortEncyclopedia(); }

void SaveEncyclopediaTextState() { g_savedTextState = GetTextStyleState(); }
// Writes through the reference to the live state, replacing all of it, so style changes made since
// the save are lost.
void RestoreEncyclopediaTextState() { GetTextStyleState() = g_savedTextState; }

bool IsOkOrClickTriggered() { return ::IsOkTriggered(); }
// The leading :: reaches the global query of the same name; without it this wrapper would call
// itself. The same holds for the skip queries below and for GetKeywordWindowAnchor.
bool IsFastForwardHeld() { return ::IsFastForwardHeld(); }
bool IsSkipTriggered() { return ::IsSkipTriggered(); }
bool IsSkipLongTriggered() { return ::IsSkipLongTriggered(); }
bool IsSkipStreamHeld() { return ::IsSkipStreamHeld(); }

// Asking creates the control when there is none, and its enabled flag defaults to 0.
bool IsEncyclopediaControlEnabled() {
    return !ControlEncyclopedicExe::Instance()->IsDisabled();
}

void DrawKeywordWindow(const char* text, uint8_t scrollUp, uint8_t scrollDown) {
    DrawKeywordWindowLayout(text, scrollUp, scrollDown, 0);
}

const uint8_t* GetKeywordWindowAnchor(int32_t& x, int32_t& y) { return ::GetKeywordWindowAnchor(x, y); }

// This and the four calls after it each set one flag on the control, creating it if needed; no
// step is run here.
void ControlSetFirstByte() { ControlEncyclopedicExe::OnEnable(); }
void ControlClearFirstByte() { ControlEncyclopedicExe::OnDisable(); }
void ControlSetSecondByte() { ControlEncyclopedicExe::OnInputOpen(); }
void ControlClearSecondByte() { ControlEncyclopedicExe::OnInputClosed(); }
// Reaches the control alone; the character-name executor is told of the page's end separately,
// through PilotSetRequested.
void ControlSetRequested() { ControlEncyclopedicExe::OnPageEnded(); }
void PilotSetRequested() { PilotEncyclopedicExe::OnEvent11(); }
// The selection wraps in both directions: with three linked names, next from the last goes to the
// first, and previous from the first goes to the last.
void PilotFirstRequest() { PilotEncyclopedicExe::OnEvent12(); }
void PilotSecondRequest() { PilotEncyclopedicExe::OnEvent13(); }

}  // namespace ency_calls

// The casts cut toward zero, so 12.9 becomes 12 and -0.5 becomes 0.
void MtStoreTextPosition(float x, float y, int32_t extra) {
    SetKeywordTextPlacement(static_cast<int32_t>(x), static_cast<int32_t>(y), extra);
}

// The converted style lives on the stack, so the pointer handed on is valid only during the draw
// call.
void MtDrawStyledText(const char* text, const MessageTextStyle& style) {
    const KeywordTextStyle keyword{style.paletteIndex, style.colour};
    DrawKeywordTextStyled(text, &keyword);
}

// Here the coordinates stay floats, so fractions are passed on, unlike in MtStoreTextPosition.
void MtDrawTextAt(const char* text, float x, float y) { DrawKeywordTextAt(text, x, y); }
