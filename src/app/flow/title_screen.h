// The title screen (main state 37): the press-start screen, the main menu, the library sub-menu and the
// attract-mode timer. What it shows is chosen by frame ranges of five effect slots; the consent screen comes before
// the menu until the terms are accepted.
#pragma once
#include <cstdint>

enum TitleItem : int {
    kTitleNewGame = 0,
    kTitleLoad = 1,
    kTitleContinue = 2,
    kTitleLibrary = 3,
    kTitleSystem = 4,
    kTitleQuit = 5,
    kTitleLanguage = 6,  // the seven-item layout only
};

// Per item, the frames of the menu slot: select start, loop and end; decide start and end; next start and end;
// previous start and end.
struct TitleItemFrames {
    int32_t selectStart, selectLoop, selectEnd;
    int32_t decideStart, decideEnd;
    int32_t nextStart, nextEnd;
    int32_t previousStart, previousEnd;
};

inline constexpr TitleItemFrames kTitleFramesSix[6] = {
    {331, 331, 370, 371, 390, 391, 401, 691, 701}, {401, 401, 440, 441, 460, 461, 471, 741, 751},
    {471, 471, 510, 511, 530, 531, 541, 731, 741}, {771, 771, 810, 811, 835, 541, 551, 721, 731},
    {551, 551, 590, 591, 610, 611, 621, 711, 721}, {621, 621, 660, 661, 680, 681, 691, 701, 711},
};
inline constexpr TitleItemFrames kTitleFramesSeven[7] = {
    {331, 331, 370, 371, 390, 391, 401, 761, 771}, {401, 401, 440, 441, 460, 461, 471, 821, 831},
    {471, 471, 510, 511, 530, 531, 541, 811, 821}, {851, 851, 890, 891, 915, 541, 551, 801, 811},
    {551, 551, 590, 591, 610, 611, 621, 791, 801}, {621, 621, 660, 661, 680, 681, 691, 781, 791},
    {691, 691, 730, 731, 750, 751, 761, 771, 781},
};
// First frame of each library row (rows 0..6); a row runs start, start, start + 19, start + 20, start + 39.
inline constexpr int32_t kLibraryRowStartSix[7] = {956, 916, 876, 836, 996, 1036, 1076};
inline constexpr int32_t kLibraryRowStartSeven[7] = {1036, 996, 956, 916, 1076, 1116, 1156};
inline constexpr int kLibraryRowCount = 7;
// The title image set of the language texture pack: image 0 is the title picture.
inline constexpr int kTitleImageId = 118;
// The menu layout of a language: seven items for both Chinese variants (3 and 4), six for the others.
constexpr int TitleItemCount(int language) { return language == 3 || language == 4 ? 7 : 6; }

struct TitleState {
    int subState = 0;    // 0 set-up, 1 opening, 2 running, 3 consent
    int menuState = 0;   // 0..13
    int itemCount = 6;   // 6 or 7 by the language
    int item = 0;
    int libraryRow = 0;
    double timer = 0.0;
    bool attract = false;
    bool returning = false;
    bool consentGiven = false;
    int slots[5] = {-1, -1, -1, -1, -1};
    bool passed290 = false;
    bool passed301 = false;
};

// Enters the title afresh; the cursor starts on continue or load when the newest save suggests it. Sets state 37.
void TitleEnter();
// Back to the title from a sub-screen: the menu is shown again at once; the seven-item layout keeps the item.
void TitleReturn();
void TitleScreen(double elapsedSeconds);

// SystemProgress byte 392.
bool IsConsentGiven();
void SetConsentGiven(uint8_t value);

const TitleState& GetTitleState();
// Back to the state at process start; releases the title's images and consent screen.
void ResetTitleScreen();
