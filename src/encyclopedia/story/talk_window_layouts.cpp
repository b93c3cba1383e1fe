// The story-demo talk windows, monitor windows and back log, drawn and measured like the other story windows.
#include "dialogue/windows/talk_window_layouts.h"

#include <cstring>

#include "dialogue/text/message_text_style.h"
#include "draw2d/glib.h"
#include "draw2d/skin/skin_programs.h"
#include "data/providers/story_window_layouts.h"
#include "ui/key_help.h"
#include "encyclopedia/story/scenario_text_callbacks.h"

namespace {

constexpr int kTalkTextKind = skinfmt::kTableText;
constexpr int kTalkProgramKind = skinfmt::kTableProgramPart;

constexpr const char* kBackLog = "KZFK_DL_Hanyo_Sinario_BackLog";
constexpr const char* kBackLogArrows = "KZFK_DL_Hanyo_Sinario_BackLog_p";
constexpr const char* kTalkIntermission = "KZFK_SinarioDemo_Txt_IM";
constexpr const char* kTalkMap = "KZFK_SinarioDemo_Txt_MAP";
constexpr const char* kMonitorIntermission = "KZFK_SinarioDemo_Moni_IM";
constexpr const char* kMonitorMap = "KZFK_SinarioDemo_Moni_MAP";
constexpr const char* kFaceLow = "KZFK_SinarioDemo_Low_Face";
constexpr const char* kFaceHigh = "KZFK_SinarioDemo_Hi_Face";
constexpr const char* kFaceHighB = "KZFK_SinarioDemo_HiB_Face";
constexpr const char* kTalkWindowHelp = "KHKW_TALK_WINDOW";

// Bit 1 alone, the same word that the intermission window builds when just its flag a is set.
constexpr int32_t kMapMonitorValue = 2;

// These flags reach a window through DefaultTalkWindowRecord. A record supplied by the caller
// brings its own flags and ignores these.
uint8_t g_promptFlagA = 0;
uint8_t g_promptFlagB = 0;

// The back log's recoloured text record, answered by GetBackLogAnchor until its next call.
std::array<uint8_t, skinfmt::kRecordSize[skinfmt::kTableText]> g_backLogRecord{};

// The design-pixel position as the draw position: 2 / design size x pixels on each axis.
void DesignPosition(int32_t x, int32_t y, float& outX, float& outY) {
    // Zeroed first, so a missing skin, or an axis whose design size is 0, leaves the position at 0
    // instead of dividing by zero.
    outX = outY = 0;
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    int32_t width = 0, height = 0;
    skin->GetScreenSize(width, height);
    if (width != 0) outX = PixelsToNormalizedX(x, width);
    if (height != 0) outY = PixelsToNormalizedY(y, height);
}

// The talk windows and the back log hand their record to the scenario text callbacks of their layout.
void DrawWithRecord(const char* part, SkinCallbacks callbacks, int32_t x, int32_t y, TalkWindowRecord* record,
                    int32_t firstValue, int32_t secondValue) {
    const StoryLayoutDraw draw;
    // Stands in for a null record and lives on this stack frame until the part is drawn. The two
    // values matter only then: with a record from the caller, its own firstValue and secondValue
    // are drawn and the arguments are ignored.
    TalkWindowRecord fallback = DefaultTalkWindowRecord(firstValue, secondValue);
    float px = 0, py = 0;
    DesignPosition(x, y, px, py);
    draw.Part(part, px, py, record != nullptr ? record : &fallback, callbacks);
}

// The monitor frames: the value's bits choose the lit monitors.
void DrawMonitor(const char* part, int32_t x, int32_t y, int32_t value) {
    const StoryLayoutDraw draw;
    float px = 0, py = 0;
    DesignPosition(x, y, px, py);
    // The value itself travels in the data pointer, and DrawMonitorPiece reads it as bits. A
    // record must not be passed with this callback table.
    draw.Part(part, px, py, skinprog::WordData(value), kMonitorCallbacks);
}

}  // namespace

void SetTalkPromptFlagA(uint8_t value) { g_promptFlagA = value; }
void SetTalkPromptFlagB(uint8_t value) { g_promptFlagB = value; }

// Copies the prompt flags as they are now; setting them later does not change a record already
// made.
TalkWindowRecord DefaultTalkWindowRecord(int32_t firstValue, int32_t secondValue) {
    TalkWindowRecord record;
    record.firstValue = firstValue;
    record.secondValue = secondValue;
    record.promptFlagA = g_promptFlagA;
    record.promptFlagB = g_promptFlagB;
    return record;
}

void DrawBackLogLayout(int32_t x, int32_t y, TalkWindowRecord* record) {
    DrawWithRecord(kBackLog, kBacklogCallbacks, x, y, record, 0, 0);
}

// Without a record the two values become the state flags a and b, where anything but 0 counts as
// set: 1 and 0 make DrawBacklogState use the pair {3, 3}.
void DrawBackLogArrowsLayout(int32_t x, int32_t y, int32_t firstValue, int32_t secondValue,
                             TalkWindowRecord* record) {
    DrawWithRecord(kBackLogArrows, kBacklogPageCallbacks, x, y, record, firstValue, secondValue);
}

void DrawTalkWindowIntermission(int32_t x, int32_t y, int32_t value, TalkWindowRecord* record) {
    // With a null record the value is the gauge level: 3 fills the last three of the four gauge
    // images.
    DrawWithRecord(kTalkIntermission, kTalkWindowCallbacks, x, y, record, value, 0);
}

void DrawTalkWindowMap(int32_t x, int32_t y, int32_t value, TalkWindowRecord* record) {
    DrawWithRecord(kTalkMap, kTalkWindowCallbacks, x, y, record, value, 0);
}

void DrawMonitorWindowIntermission(bool a, bool b, bool c, int32_t x, int32_t y) {
    // Flags a, b and c go to bits 1, 2 and 3, the numbers of the monitor callbacks in their table;
    // bit 0 stays clear because entry 0 is empty. Flags a and c together give 8 + 2 = 10.
    DrawMonitor(kMonitorIntermission, x, y, 8 * (c ? 1 : 0) + 4 * (b ? 1 : 0) + 2 * (a ? 1 : 0));
}

void DrawMonitorWindowMap(int32_t x, int32_t y) { DrawMonitor(kMonitorMap, x, y, kMapMonitorValue); }

bool DrawTalkWindowKeyHelp() { return DrawHelpMessageByKey(false, kTalkWindowHelp); }

SkinRecord GetBackLogAnchor(int32_t& x, int32_t& y) {
    SkinRecord text = FindStoryTextAnchor(kBackLog, 2, kTalkTextKind, 0, x, y);
    if (text == nullptr) return nullptr;
    // Recolours a copy, so the skin's own record keeps its colours for other draws. The position
    // in x and y was already worked out from the original.
    std::memcpy(g_backLogRecord.data(), text, g_backLogRecord.size());
    RecolourBackLogTextRecord(g_backLogRecord);
    return g_backLogRecord.data();
}

SkinRecord GetTalkWindowAnchorIm0(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kTalkIntermission, 1, kTalkTextKind, 0, x, y);
}
SkinRecord GetTalkWindowAnchorIm1(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kTalkIntermission, 1, kTalkTextKind, 1, x, y);
}
SkinRecord GetTalkWindowAnchorMap0(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kTalkMap, 1, kTalkTextKind, 0, x, y);
}
SkinRecord GetTalkWindowAnchorMap1(int32_t& x, int32_t& y) {
    return FindStoryTextAnchor(kTalkMap, 1, kTalkTextKind, 1, x, y);
}

// A caller may pass null for the outputs it does not need, since FindStoryRect skips those.
SkinRecord GetTalkWindowRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    return FindStoryRect(kTalkMap, 1, kTalkProgramKind, 0, true, x, y, width, height);
}

SkinRecord GetFaceWindowRect(bool low, int32_t& x, int32_t& y, int32_t& width, int32_t& height, bool highB) {
    // The low face takes precedence: highB has an effect only when low is false.
    const char* part = low ? kFaceLow : (highB ? kFaceHighB : kFaceHigh);
    return FindStoryRect(part, 1, kTalkProgramKind, 0, true, &x, &y, &width, &height);
}
