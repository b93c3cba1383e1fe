// The prologue screen: a scripted text crawl between scenarios. Lines scroll up over cross-fading pictures, each line
// carrying one command (fades, curtain, dims, effects, BGM, typewriter passages). The data comes from the stage
// package's "plg" entry, else from the language's "Prologue.cpk"; the pictures from the common "PrologueImage.cpk".
// The player holds action 0 to fast-forward and presses action 12 to skip. One prologue exists at a time.
#pragma once
#include "base/design_screen.h"
#include "draw2d/texture_group.h"
#include "base/kzt_object.h"
#include "ui/prologue.h"
#include "ui/prologue/prologue_data.h"

#include <array>
#include <cstdint>
#include <memory>

// The manager's states, in the order a prologue passes them: loading (up to kPrologueNextPicture, a black screen), the
// running crawl, and the ending.
enum PrologueState : int32_t {
    kPrologueStart = 0,
    kPrologueFetchPackage = 1,      // ask the stage package for the "plg" entry
    kPrologueRetryPackage = 2,      // ask again, until the entry is there
    kProloguePackageState = 3,      // the entry's state: bind it, retry, or fall back to the language file
    kPrologueLanguageFile = 4,      // read the language's prologue file (no data: the prologue ends at once)
    kPrologueLanguageFileToo = 5,   // the same step; nothing enters it
    kPrologueSetUp = 6,             // the header, the line ring, the effect slots and the first picture
    kPrologueStartBgm = 7,
    kPrologueWaitBgm = 8,           // until the sound manager is idle
    kPrologueChooseAtlas = 9,       // the glyph atlas of the language
    kPrologueStartEffects = 10,     // one effect slot a frame
    kPrologueWaitEffects = 11,      // until each started effect plays
    kPrologueFirstPicture = 12,     // load the pictures, one a frame
    kPrologueNextPicture = 13,
    kPrologueRunning = 14,          // the crawl runs
    kPrologueFinishEffects = 21,    // after the last line: until every effect slot is free
    kPrologueEndCountdown = 22,
    kPrologueEnded = 23,            // closed once the BGM has stopped
};

inline constexpr int kPrologueRingCapacity = 32;
inline constexpr int kPrologueEffectSlots = 8;
inline constexpr int kProloguePictureFiles = 8;
// The prologue BGM table.
inline constexpr std::array<int, 5> kPrologueBgm = {130, 87, 82, 82, 128};

// Effect packages of the prologue's effect ids (effect id n plays the package kPrologueEffects[n]); an id outside
// the table starts nothing.
inline constexpr std::array<int, 4> kPrologueEffects = {-1, 0, 1, 2};

struct PrologueEffectSlot {
    int32_t id = -1;
    int32_t handle = -1;
    bool started = false;
    int32_t counter = -1;
};

struct PrologueRingSlot {
    int32_t line = -1;
};

class KZT_PrologueMng : public KZT_Object {
public:
    KZT_PrologueMng() = default;
    ~KZT_PrologueMng() override;
    KZT_PrologueMng(const KZT_PrologueMng&) = delete;
    KZT_PrologueMng& operator=(const KZT_PrologueMng&) = delete;

    // One frame; true at the end (once the BGM has stopped).
    bool Update();

    int32_t id = 0;
    int32_t current = -1, previous = -1;
    int32_t currentAlpha = 0, previousAlpha = 0;
    int32_t fadeLength = 1, fadeRemaining = 0;
    int32_t nextTrigger = 0;
    float triggerPhase = 0;
    int32_t pictureDelay = 0;
    // The running command: its record, delay, remaining and total frames.
    PrologueCommand command;
    bool commandActive = false;
    int32_t commandDelay = 0, commandRemaining = 0, commandTotal = 0;
    uint8_t overlay[3] = {0, 0, 0};
    int32_t overlayAlpha = 0;
    bool preRunStart = true;
    int32_t textAlpha = 255;
    int32_t endMode = 0;
    int32_t skipCounter = 0;
    bool packageOwned = false;
    // Typewriter: interval, tick counter, the ring slot being typed and its revealed characters.
    int32_t typeInterval = 0, typeTick = 0, typeSlot = -1, typeChars = 0;
    std::array<PrologueEffectSlot, kPrologueEffectSlots> effects{};
    int32_t endCountdown = 5;
    int32_t retries = 10;
    // Dims: mode (13 or 14, 0 none), total and remaining frames, current, target and start values.
    int32_t dimMode = 0, dimTotal = 0, dimRemaining = 0;
    int32_t dimLeft = 0, dimRight = 0, dimTargetLeft = 0, dimTargetRight = 0, dimStartLeft = 0, dimStartRight = 0;
    int32_t wait = 0, loopBackLine = 0, endFadeLength = 0;
    bool overlayAbove = false;
    std::array<PrologueRingSlot, kPrologueRingCapacity> ring{};
    int32_t ringTop = 0;
    float topY = kDesignHeight;
    int32_t ringSize = 0;
    int32_t nextLine = 0;
    PrologueData data;
    // The header with the glyph size this prologue draws with (the data itself is never written).
    PrologueHeader header;
    uint8_t* ownedData = nullptr;
    // The text of the line being drawn (a line's L bytes and the typewriter's cursor).
    std::array<char, 320> lineBuffer{};
    const uint8_t* stageData = nullptr;
    uint32_t stageSize = 0;
    std::array<std::unique_ptr<KZT_ImageFile>, kProloguePictureFiles> pictures{};
    int32_t pictureCount = 0;
    int32_t pictureLoad = 0;
    bool ended = false;
    bool done = false;
    int32_t state = 0;
    int32_t bgmResume = 0;
    bool fastForward = false;

    // Pieces of a frame (public for the prologue's tests).
    void ResetRing(int line);
    void TriggerLine(int line, bool initial);
    void RunCommand(const PrologueCommand& c);
    int Step() const;
    // The header's line pitch; 0 or less counts as 62.
    int LinePitch() const;

private:
    bool LoadStep();
    void RunningFrame();
    void Draw();
    void DrawPictures();
    void DrawText();
    void StepDims();
    bool StepCommand();
    void StepScroll();
    void ApplyPicture(const PrologueCommand& c, bool initial);
    void ApplyEffect(const PrologueCommand& c);
    void RunBuiltInEnd(bool withB);
    void DrawOverlay();
};

// Creates the manager for prologue id (replacing any other) and clears every off-screen target to opaque black.
int OpenPrologue(int id);
// One frame; true when there is no prologue or at its end (once the BGM has stopped).
bool UpdatePrologue();
KZT_PrologueMng* GetPrologueManager();

// The two input actions the prologue reads (tests set their own).
struct PrologueInput {
    bool (*fastForwardHeld)();  // action 0 held
    bool (*skipPressed)();      // action 12 pressed this frame
};
void SetPrologueInput(const PrologueInput* input);  // null: the input manager
// The picture list of a prologue id (ids above 30 use the list of id 29); -1 ends it.
const std::array<int8_t, 8>& ProloguePictureList(int id);
