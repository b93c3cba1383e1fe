// What the message layer asks of the encyclopedia layer, which sits above it: declared here, defined by the
// encyclopedia (encyclopedia/links/message_layer_calls.cpp).
#pragma once
#include <cstdint>

namespace vela::mt {
struct KeywordRecord;
struct ScriptCommandRecord;
}

namespace ency_calls {

// The character-name runtime table: every entry id -1 at (-10000, -10000); its first and second flag bytes.
void ResetCharacterNamePositions();
void SetCharacterNameFirstFlag();
void SetCharacterNameSecondFlag();
// Gives the name table's current entry the command of a line (the cursor stays), and its per-frame ordering.
void SetCharacterNameRecord(const vela::mt::ScriptCommandRecord* command);
void SortCharacterNames();
// Sets the seen bit of a keyword id (ids of 256 and above are ignored).
void MarkKeywordSeen(int32_t id);
// Loads the keyword definitions unless they are loaded; true when loaded.
bool LoadKeywordDefinitions();
// A keyword's after-clear commentary with the before-clear tag resolved: a text without the tag as it is, the tag
// alone the before-clear commentary, the tag and more the before-clear commentary followed by the rest (a joined
// text valid until the next call).
const char* ResolveAfterClearCommentary(const vela::mt::KeywordRecord& keyword);
// The page director and its index lists cleared (the soft reset).
void ResetEncyclopediaDirector();

// The singletons the message layer's teardown deletes, each only when it exists.
void ReleaseFadeState();
void DestroyControlEncyclopedicExe();
void DestroyPilotEncyclopedicExe();
void DestroyWrapFace();
void DestroyCharacterNameRuntimeInfo();
void DestroyIndicesListOfRuntimeMake();

// The encyclopedia layer's fade state over the 2D layer's screen fade: its counter counted down by one, a kept
// fade that is not running, no fade running.
void CountDownFadeState();
bool IsFadeStateHeld();
bool IsFadeStateIdle();

// The encyclopedia layer's input queries as the script engine's reading modes ask them: "Ok" triggered or a left
// click, "Fast_fwd" held or the left button held long, "Skip" and "Skip_Long" triggered, "Skip_stream" held.
bool IsOkOrClickTriggered();
bool IsFastForwardHeld();
bool IsSkipTriggered();
bool IsSkipLongTriggered();
bool IsSkipStreamHeld();

// The text settings of the encyclopedia layer's text drawing kept before the script engine draws a frame and put
// back after it.
void SaveEncyclopediaTextState();
void RestoreEncyclopediaTextState();

// Whether the encyclopedia control has link handling on (its first control byte).
bool IsEncyclopediaControlEnabled();

// The keyword window's layout drawn with its text and scroll-arrow pair (the extra byte 0), and the keyword window's
// text anchor: its text record with the pixel position, none (the outputs untouched) when the part is missing.
void DrawKeywordWindow(const char* text, uint8_t scrollUp, uint8_t scrollDown);
const uint8_t* GetKeywordWindowAnchor(int32_t& x, int32_t& y);

// The broadcaster handlers of the encyclopedia control (events 1 to 4 and 11) and the pilot pages (11 to 13).
void ControlSetFirstByte();
void ControlClearFirstByte();
void ControlSetSecondByte();
void ControlClearSecondByte();
void ControlSetRequested();
void PilotSetRequested();
void PilotFirstRequest();
void PilotSecondRequest();

}  // namespace ency_calls
