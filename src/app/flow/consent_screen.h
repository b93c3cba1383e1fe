// The consent screen: the terms shown once, before the title menu, until the player accepts them. Each language
// group's text is a page made of tall image tiles; at most eight tiles are held at once, loaded one per frame in
// order of how near they are to the view.
#pragma once
#include "draw2d/texture_group.h"
#include "app/files/stage_data_path.h"
#include "ui/scroll_list.h"

#include <array>
#include <cstdint>

inline constexpr int kConsentPageCount = 4;
inline constexpr int kConsentMaxTiles = ScrollList::kMaxItems;  // tiles of one page
inline constexpr int kConsentTileWidth = 1584;
inline constexpr int kConsentTileHeight = 8192;
inline constexpr int32_t kConsentLastTileHeights[kConsentPageCount] = {1186, 5519, 982, 3849};
inline constexpr int kConsentLoadedTileLimit = 8;
inline constexpr int kConsentInterfaceImageCount = kStageDataConsentImageCount;
inline constexpr double kConsentTileRefreshSeconds = 2.0 / 15.0;

struct ConsentTile {
    TextureGroup texture;
    bool loaded = false;
    bool unusable = false;  // its entry or image could not be used: named once, never asked for again
    int8_t priority = -1;  // -1 none, else 0..7
    int32_t height = 0;
};

struct ConsentPage {
    char archive[256] = {};  // the page's archive in the stage data
    int32_t tileCount = 0;
    std::array<ConsentTile, kConsentMaxTiles> tiles{};
};

struct ConsentScreen {
    std::array<ConsentPage, kConsentPageCount> pages{};
    std::array<TextureGroup, kConsentInterfaceImageCount> interfaceImages{};
    ScrollList scroll;
    int page = 0;
    int fadeInFrames = 0;
    int fadeOutFrames = 0;
    int fadeStep = 0;   // 0 start, 1 fading in, 2 waiting, 3 waiting with a fade-out, 4 fading out, 5 done
    int result = 0;     // 1 accepted, 0 declined
    bool closed = false;
    double refreshTimer = kConsentTileRefreshSeconds;
    int keyRepeat[2] = {0, 0};  // Up, Down
    // Tile loading.
    int32_t lastFirst = -1;
    int32_t lastLast = -1;
    int lastPage = -1;
    bool loadPending = false;
    int loadPage = -1;
    int loadTile = -1;
};

// The consent page of a language: 0 Japanese, 1 English, 2 both Chinese variants, 3 Korean.
int ConsentPageForLanguage(int language);

// Reads the page table (BuildConsentPagePath: tile counts and archives) and loads the interface images; then
// ConsentReset.
void ConsentLoad(ConsentScreen& screen);
// Sets page p from its stage-data entry (the archive, the size as the tile count), or empties it (null); the page
// is shown anew by the next ConsentReset.
void ConsentLoadPage(ConsentScreen& screen, int p, const StageDataPath* entry);
// Back to the start: fades from the beginning, the language's page at the top, no tile priorities.
void ConsentReset(ConsentScreen& screen);
void ConsentSetFades(ConsentScreen& screen, int fadeIn, int fadeOut);
// One frame; true while running.
bool ConsentStep(ConsentScreen& screen, double elapsedSeconds);
// Priorities, releases and the one load per frame.
void ConsentUpdateTiles(ConsentScreen& screen, double elapsedSeconds);
// Releases every tile, the pending load and the interface images.
void ConsentRelease(ConsentScreen& screen);
// Selects a page and puts its tiles into the scroll list.
void ConsentSelectPage(ConsentScreen& screen, int page);
int ConsentLoadedTileCount(const ConsentScreen& screen);
