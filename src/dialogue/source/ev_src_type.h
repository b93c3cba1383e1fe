// The kinds of an event source record, in its type field. The numbers are stored in the scene streams and never
// change; the engine, the source manager, the back log and the keyword code compare a record's kind only by name.
#pragma once
#include <cstdint>

enum EvSrcType : int32_t {
    // Message lines, one kind per speaker position 0..4. The keyed ones wait for the player's key; the quick ones
    // pass as soon as their text is complete. A choice shows its options in a line at the same positions.
    kEvSrcLine = 0,
    kEvSrcLineLast = 4,
    kEvSrcQuickLine = 5,
    kEvSrcQuickLineLast = 9,
    kEvSrcChoice = 10,
    kEvSrcChoiceLast = 14,

    kEvSrcSectionEnd = 15,      // the world-map screen between two sections
    kEvSrcBackground = 16,      // hands the background drawer its picture
    kEvSrcShowBackground = 17,
    kEvSrcKeptSetting18 = 18,   // only kept for a skip's replay
    kEvSrcEngineHook19 = 19,    // an operation the engine kinds may give a body
    kEvSrcFadeOutBlack = 20,
    kEvSrcHideAll = 22,         // the event function hides every person
    kEvSrcHidePersons = 29,     // param2: a bit per position
    kEvSrcSkipKeyPause = 30,    // a pause the skip key passes
    kEvSrcSkipStop = 31,        // a skip to the next stop stops here
    kEvSrcTimerWait = 32,       // param2 seconds; fast-forward passes it
    kEvSrcEngineHook33 = 33,
    kEvSrcEngineHook34 = 34,
    kEvSrcEngineHook35 = 35,
    kEvSrcFadeInBlack = 36,
    kEvSrcFadeOutWhite = 37,
    kEvSrcFadeInWhite = 38,
    kEvSrcColourFilterOn = 39,
    kEvSrcColourFilterOff = 40,

    // Control flow: switch groups of cases on a game flag, and blocks for one protagonist.
    kEvSrcOpenGroup = 41,
    kEvSrcCloseGroup = 42,
    kEvSrcCase = 43,
    kEvSrcEndCase = 44,
    kEvSrcProtagonistBlock = 45,
    kEvSrcEndProtagonistBlock = 46,

    kEvSrcApplyChoice = 47,     // sets the game flag named for the option chosen
    kEvSrcNameEntry = 48,
    kEvSrcTint = 49,
    kEvSrcVibration = 50,
    kEvSrcStopVibration = 51,
    kEvSrcMusic = 54,
    kEvSrcVoice = 55,           // param4 1: passes while the voice plays; else once it has stopped
    kEvSrcStopMusic = 56,
    kEvSrcStopVoice = 57,
    kEvSrcVoiceToEnd = 58,      // passes once the voice has stopped, or the player cut it
    kEvSrcWaitVoice = 59,       // waits for the voice of channel param3, which the player may cut
    kEvSrcKeyWait = 60,         // waits for the advance key
    kEvSrcKeyWaitSweep = 61,    // as 60, with the auto-run indicator of keyed lines
    kEvSrcKeyWaitPulse = 62,    // as 60, with the indicator of quick lines; skip-held voices pass it
    kEvSrcCountdown = 63,
    kEvSrcFlashWhite = 64,
    kEvSrcSetFlag = 65,
    kEvSrcEngineHook66 = 66,
    kEvSrcAllLit = 69,
    kEvSrcHighlightSpeaker = 70,
    kEvSrcEngineHook72 = 72,
    kEvSrcFlashDark = 73,
    kEvSrcLockInput = 74,
    kEvSrcUnlockInput = 75,
    kEvSrcForceAuto = 76,
    kEvSrcEndForcedAuto = 77,
    kEvSrcStillPicture = 78,
    kEvSrcUnmarkedNext = 82,    // the next line marks no person met and no keyword seen
    kEvSrcCaptionOn = 83,
    kEvSrcCaptionOff = 84,
    kEvSrcBustPreload = 85,
    kEvSrcBustList = 86,        // the lines up to kEvSrcBustListEnd name the busts to preload
    kEvSrcBustListEnd = 87,
    kEvSrcSkipHeldTypes = 88,
    kEvSrcStartVoice = 90,      // passes once the voice started; no redraw
    kEvSrcWaitVoiceEnd = 91,    // passes once the voice of channel param3 stopped; the skip key passes it
    kEvSrcStartVoice92 = 92,
    kEvSrcKeywordList = 93,
    kEvSrcStartVoice94 = 94,
    kEvSrcCutVoice = 95,        // stops the voice of channel param3 and passes
    kEvSrcTimerWaitFirm = 96,   // as 32, but fast-forward does not pass it
    kEvSrcBackLogFromKeyword = 97,
    kEvSrcHoldSkipVoices = 98,
    kEvSrcReleaseSkipVoices = 99,
    kEvSrcNothing = 100,
    kEvSrcFadeOutRed = 101,
    kEvSrcFadeInRed = 102,
    kEvSrcFlashRed = 103,
    kEvSrcKeyLocks = 104,       // param2 5: no help page; 6: no fast-forward; 7: fast-forward again
    kEvSrcStartVoiceRedraw = 105,
    kEvSrcWaitVoiceEndFirm = 106,
    kEvSrcPass = 107,
    kEvSrcHideBackground = 108,
    kEvSrcSkipOnEventSkip = 109,  // a skip to the next stop while the event skip runs
    kEvSrcClearScreen = 111,
    kEvSrcStopAuto = 122,
    kEvSrcEndReplay = 123,
    kEvSrcKeptSetting124 = 124,
    kEvSrcClearScreenAtEnd = 125,
    kEvSrcEnd = 126,
    kEvSrcNone = 127,  // what a missing record's type reads as
};

constexpr bool EvSrcIsKeyedLine(int64_t type) { return type >= kEvSrcLine && type <= kEvSrcLineLast; }
constexpr bool EvSrcIsQuickLine(int64_t type) { return type >= kEvSrcQuickLine && type <= kEvSrcQuickLineLast; }
// A message line of either kind.
constexpr bool EvSrcIsLine(int64_t type) { return type >= kEvSrcLine && type <= kEvSrcQuickLineLast; }
constexpr bool EvSrcIsChoice(int64_t type) { return type >= kEvSrcChoice && type <= kEvSrcChoiceLast; }
// A line or a choice: the kinds that carry text the player reads.
constexpr bool EvSrcIsTextKind(int64_t type) { return type >= kEvSrcLine && type <= kEvSrcChoiceLast; }
// The speaker position 0..4 of a line or choice kind.
constexpr int32_t EvSrcPositionOf(int64_t type) { return static_cast<int32_t>(type % (kEvSrcLineLast + 1)); }
