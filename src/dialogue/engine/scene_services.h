// What the script engine and the message-layer facade ask of the layer's presentation services: screen fades and
// the colour filter, the brightness changers, the world-map screen and the flash widget, the keyword holder and
// executors, the back log and the map-dialogue recent lines, and the name entry and screen tint of the layers
// above (both do nothing in this game).
#pragma once
#include <cstdint>

#include "dialogue/source/ev_src_data_manager.h"

namespace vela::mt {
class Widget;
}

// Screen fades: out runs from clear to the colour and is held; back runs from the colour to clear.
void FadeOutToColour(uint32_t colour, int32_t frames);
void FadeBackFromColour(uint32_t colour, int32_t frames);
// Advances the screen fade by one frame.
void TickFade();

// The colour filter (vela::mt::DoColorFilter).
void SetColourFilter(uint32_t colour);
void ClearColourFilter();
// Filter key -1, flag 0.
void ResetColourFilter();
void ClearColourFilterFrameFlag();
// Marks that the filter was asked for in this frame (the message-line event functions, every frame they draw).
void MarkColourFilterFrame();
void DestroyColourFilter();

// The brightness changers of map dialogue and story demos (ns_Mt::CChangeBrightnessDlgEv, ...SDemo).
namespace ns_Mt {
class CChangeBrightness;
CChangeBrightness* GetChangeBrightnessDlgEv();
CChangeBrightness* GetChangeBrightnessSDemo();
void DestroyChangeBrightnessDlgEv();
void DestroyChangeBrightnessSDemo();
}  // namespace ns_Mt

// The world-map screen of a section end, with its parameter and auto-advance wait (frames; above 0 it closes by
// itself): true when it opened. Stepped once a frame: 5 while it runs, else 1 to 4 by how it closed (the screen
// is then deleted).
inline constexpr int32_t kWorldMapRunning = 5;
bool StartScriptWorldMap(int32_t parameter, int32_t wait);
int32_t StepScriptWorldMap();
// The factory's flash widget.
vela::mt::Widget* GetFlashWidget();

// The keyword holder of the event layer (MtA::KeywordHolderAtEvent) takes a message line.
void HoldEventKeywordRecord(const EvSrcRecord* record);
void DestroyKeywordHolderAtEvent();
// Bit 0 (story demo) of the message layer's keyword executor (MtA::KeywordExec).
void SetMessageKeywordStoryDemoFlag(bool on);
void DestroyMessageKeywordExec();
void DestroyKeywordExecAtBackLog();
void DestroyGetKeywordSrcData();

// The back log (ns_Mt::CBackLog) and the map-dialogue recent lines (vela::mt::BackLogDataAtDlgEv).
void CreateBackLog();
void DestroyBackLog();
bool IsBackLogOpen();
// Opens the back log with newest as its last line over the records from oldest; true when it opened.
bool OpenBackLog(const EvSrcRecord* newest, const EvSrcRecord* oldest);
// The back log's frame: 2 while it stays open, 4 when it was not open; any other result has closed it.
int32_t UpdateBackLog();
// Made if absent, then emptied.
void ResetBackLogDataAtDlgEv();
void DestroyBackLogDataAtDlgEv();

// The name entry of command 48 (the menus' layer) and the screen tint (the AI layer's); neither does anything here.
void StartEventNameEntry(int32_t kind);
bool IsEventNameEntryDone();
void SetScreenTint(int32_t r, int32_t g, int32_t b, int32_t a);
