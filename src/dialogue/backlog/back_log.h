// The back log: the lines of the current scene shown again in a scroll window, twelve at a time, over the view of
// CBackLogData. Opened over a newest and an oldest record (a story demo's own stream or the map dialogue's recent
// lines), stepped once a frame while open: the key table is looked at in order, the first entry whose input is
// there and whose key the key mediator lets through runs its handler, and the window draws the page.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "dialogue/backlog/back_log_data.h"
#include "dialogue/widgets/widget_window.h"

namespace ns_Mt {

class CBackLog;

// Results of CBackLog::Step.
inline constexpr int32_t kBackLogClosed = 1;
inline constexpr int32_t kBackLogOpen = 2;
inline constexpr int32_t kBackLogNotOpen = 4;
inline constexpr int32_t kBackLogBroken = 5;

// Each test reads the input action bits of its mask.
using BackLogKeyTest = bool (*)(uint64_t mask);
// A handler's non-zero result (only the close handler gives one) ends the back log.
using BackLogKeyHandler = int32_t (CBackLog::*)();

struct BackLogKey {
    BackLogKeyTest test = nullptr;
    uint64_t mask = 0;
    BackLogKeyHandler handler = nullptr;
    int32_t mediatorCode = 0;
};
inline constexpr int32_t kBackLogKeyCount = 8;

// Action Up repeating, the wheel turned up or a click on the up arrow; the same downwards.
bool IsUpRequested(uint64_t mask);
bool IsDownRequested(uint64_t mask);

// One laid-out line of the page.
struct BackLogLine {
    const EvSrcRecord* record = nullptr;
    const char* text = nullptr;  // start of the line in the record's text
    int32_t length = 0;
    bool nameLine = false;  // first line of a record whose text has a name line
    uint8_t lineIndex = 0;  // within its record (6 bits)
    bool lastLine = false;  // of its record
    bool end = false;       // the entry after the last line
};

class CBackLogWindow : public vela::mt::ScrollWindow {
public:
    static constexpr int32_t kLinesPerPage = 12;
    static constexpr std::size_t kLineBytes = 128;

    CBackLogWindow();

    // Frame, lines and names; the page marks follow in UpdateExtra.
    void UpdateLayout(const WidgetBlock& block) override;
    bool DrawPageMarks(const DrawContext* context, bool up, bool down) override;

    const std::array<BackLogLine, kLinesPerPage + 1>& Lines() const { return lines_; }
    int32_t LineCount() const { return lineCount_; }
    bool AtBottom() const { return atBottom_; }
    bool ScrollUpMark() const { return scrollUpMark_; }

private:
    void LayOut(const CBackLog& log);
    void DrawLines();

    const CBackLog* log_ = nullptr;
    std::array<BackLogLine, kLinesPerPage + 1> lines_{};
    int32_t lineCount_ = 0;
    bool atBottom_ = false;
    bool scrollUpMark_ = false;
};

// A laid-out line as it is drawn: at most 128 bytes of it (cut after a whole character), its name macros
// expanded within the same 128 bytes.
void BackLogLineText(const BackLogLine& line, std::span<char, CBackLogWindow::kLineBytes + 1> out);

class CBackLog {
public:
    static CBackLog* Instance();
    static bool Exists();
    static void DestroyInstance();

    CBackLog();
    virtual ~CBackLog();
    CBackLog(const CBackLog&) = delete;
    CBackLog& operator=(const CBackLog&) = delete;

    virtual bool Hook() { return false; }
    // Fails when a record is missing, newest lies before oldest or newest has no text; the open flag tells.
    virtual bool Open(const EvSrcRecord* newest, const EvSrcRecord* oldest);
    virtual void Close();
    // 1 when a handler asked to close, else 0 (1 as well without data or window).
    virtual int32_t HandleInput(const DrawContext* context);
    virtual const std::array<BackLogKey, kBackLogKeyCount>& GetKeyTable() const;

    // kBackLogNotOpen, kBackLogBroken, kBackLogOpen, or kBackLogClosed after running Close.
    int32_t Step(const DrawContext* context);

    bool IsOpen() const { return open_; }
    // Each only while open (else none or 0).
    const EvSrcRecord* Newest() const;
    const EvSrcRecord* Earliest() const;
    const EvSrcRecord* Top() const;
    int32_t TopLineOffset() const;
    const EvSrcRecord* NextMessage(const EvSrcRecord* r) const;
    const EvSrcRecord* PreviousMessage(const EvSrcRecord* r) const;

    CBackLogData* Data() { return data_.get(); }
    CBackLogWindow* Window() { return window_.get(); }

    // The key table's handlers; each answers 0 but the close handler.
    int32_t LineUp();
    int32_t LineDown();
    int32_t EntryUp();
    int32_t EntryDown();
    int32_t RequestClose();

private:
    bool open_ = false;
    std::unique_ptr<CBackLogData> data_;
    std::unique_ptr<CBackLogWindow> window_;
};

}  // namespace ns_Mt
