// The sound select screen's parts that tests reach: its paging over twelve rows a page, the row positions, the
// services it plays and draws through, and its state.
#pragma once
#include <cstdint>

inline constexpr int32_t kSoundSelectRowsPerPage = 12;
inline constexpr int32_t kSoundSelectEffect = 106;

struct SoundSelectPages {
    int32_t count = 0;
    int32_t page = 0;
    int32_t lastPage = 0;
    int32_t row = 0;  // the cursor row on the page, 0..11
};

struct SoundSelectPageRange {
    int32_t first = 0;
    int32_t number = 0;
};

// Page 0 and the last page of the count.
void InitSoundSelectPages(SoundSelectPages& pages);
SoundSelectPageRange GetSoundSelectPageRange(const SoundSelectPages& pages);
// Each true when the page (or the row) changed. An empty list changes neither.
bool SoundSelectPrevPage(SoundSelectPages& pages);
bool SoundSelectNextPage(SoundSelectPages& pages);
bool SoundSelectRowUp(SoundSelectPages& pages);
bool SoundSelectRowDown(SoundSelectPages& pages);

// Row r's offset in the effect layer and its text row on the 1280 x 720 screen.
int32_t SoundSelectRowOffset(int32_t row);
int32_t SoundSelectTextRow(int32_t row);

// What the screen plays, waits for and starts through. The defaults go to the sound manager, the file loader and the
// effect player; tests install their own.
class SoundSelectServices {
public:
    virtual ~SoundSelectServices() = default;
    virtual bool IsBgmPlaying();
    virtual bool IsBgmStopped();
    virtual bool IsBgmPlayIdle();
    virtual void StopBgm();
    virtual void PlayBgm(int32_t id);
    virtual void PlayCue(int32_t cue);
    virtual bool IsLoading();  // a file load or the effect package loader is busy
    virtual int StartEffect();  // a slot of the screen's effect package, or -1
    virtual void StopEffect(int slot);
    virtual int GetEffectState(int slot);
};
// Null puts the defaults back.
void SetSoundSelectServices(SoundSelectServices* services);

// The open screen: its state (0 set-up .. 5 tear-down, -1 none), paging, and what plays.
struct SoundSelectView {
    int32_t state = -1;
    SoundSelectPages pages;
    int32_t playingPosition = -1;
    int32_t stoppedMarker = -1;
    int32_t resumeBgm = -1;
    uint8_t startAnimation = 0;
    uint8_t nowPlaying = 0;
};
SoundSelectView GetSoundSelectView();
// The BGM id at a list position, or -1 outside the list.
int32_t GetSoundSelectId(int32_t position);
