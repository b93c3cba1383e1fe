/*
 * Shows a consent text as pages of image tiles in a scrolling view and records whether it was
 * accepted or declined. ConsentLoad fills the pages and interface images and ends in ConsentReset,
 * which has to come before the first ConsentStep. A step then advances the fade, updates the
 * tiles, draws, and takes input while the screen is open. Tiles are streamed: the visible range
 * sets priorities, one load at a time follows them, and a timer frees tiles without one.
 * ConsentRelease gives back the textures and a pending load.
 */
#include "app/flow/consent_screen.h"

#include "app/files/data_file_notice.h"
#include "app/flow/game_language.h"
#include "base/main_sequence_services.h"
#include "base/design_screen.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "graphics/core/archive_entry_lookup.h"
#include "app/files/stage_data_path.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

using sce::SampleUtil::Graphics::Collada::Internal::ArchiveEntryProblem;
using sce::SampleUtil::Graphics::Collada::Internal::kArchiveLacksEntry;

// Negative, so the scroll runs against the sign of the wheel: a wheel value of 2 passes -300 to
// ScrollBy.
constexpr int kConsentWheelStep = -150;
// The count restarts after a scroll step, so a key held down scrolls on its 4th, 8th and 12th
// call.
constexpr int kConsentKeyRepeatFrames = 4;
// Where the page column is drawn on the 1280 x 720 layout: above the row of the accept and decline buttons, whose
// clicks are taken from y 551 down.
constexpr float kConsentViewX = 240.0f;
constexpr float kConsentViewY = 60.0f;
constexpr float kConsentViewWidth = 800.0f;
constexpr float kConsentViewHeight = 480.0f;
// The page tabs, drawn where their clicks are taken: tab i from x 640 (0.3 i - 0.42 + 1), y 609 to 659.
constexpr float kConsentTabX = 371.2f;
constexpr float kConsentTabY = 609.0f;
// The click step of 0.3 is 640 * 0.3 = 192 wide, so tab 1 starts at 371.2 + 192 = 563.2.
constexpr float kConsentTabWidth = 192.0f;
constexpr float kConsentTabHeight = 50.0f;

ConsentTile& ConsentTileAt(ConsentScreen& screen, int page, int tile) {
    return screen.pages[static_cast<std::size_t>(page)].tiles[static_cast<std::size_t>(tile)];
}

// Does nothing to a tile that holds no texture. The unusable mark stays, so a damaged tile is not
// loaded again after a release.
void ReleaseConsentTile(ConsentTile& tile) {
    if (tile.loaded) ReleaseTextureGroup(&tile.texture);
    tile.loaded = false;
}

// Visible tiles first, then the tile after and the tile before, then the first tile of the next page, then
// outwards in both directions, until eight tiles have a priority.
void AssignTilePriorities(ConsentScreen& screen, int32_t first, int32_t last) {
    for (ConsentPage& page : screen.pages) {
        for (ConsentTile& tile : page.tiles) tile.priority = -1;
    }
    int8_t next = 0;
    // Numbers are used up only by tiles that exist and have none yet, so the priorities run from 0
    // without gaps and a tile keeps the first, nearest one it got.
    auto give = [&](int page, int32_t tile) {
        if (next >= kConsentLoadedTileLimit || tile < 0) return;
        if (tile >= screen.pages[static_cast<std::size_t>(page)].tileCount) return;
        ConsentTile& t = ConsentTileAt(screen, page, tile);
        if (t.priority == -1) t.priority = next++;
    };
    // A negative first means that nothing is visible: no tile gets a priority, and so no load
    // starts.
    if (first < 0) return;
    // With tiles 3 and 4 visible in a long page, they get 0 and 1, tile 5 gets 2, tile 2 gets 3,
    // the next page's first tile 4, and tiles 6, 1 and 7 get 5, 6 and 7.
    for (int32_t k = first; k <= last; ++k) give(screen.page, k);
    give(screen.page, last + 1);
    give(screen.page, first - 1);
    give((screen.page + 1) % kConsentPageCount, 0);
    for (int32_t d = 2; d < kConsentMaxTiles && next < kConsentLoadedTileLimit; ++d) {
        give(screen.page, last + d);
        give(screen.page, first - d);
    }
}

// The entry of image `id` as the texture loader names it ("ID%05d.DDS"): tile k of a page is image k of the page's
// archive.
std::array<char, 32> ImageEntryName(int id) {
    std::array<char, 32> name{};
    FormatTextureImageName(name, id, 1, 0);
    return name;
}

// The one tile load of a frame: a load that has arrived becomes its tile's texture; otherwise, while fewer than
// eight tiles are held, the nearest tile not held yet starts loading.
void LoadOneConsentTile(ConsentScreen& screen) {
    const MainSequenceServices& services = GetMainSequenceServices();
    if (screen.loadPending) {
        std::span<const uint8_t> data;
        // 0 means that the load is still running and 1 that the bytes are there. Other values end
        // the load without a texture; the tile is not marked unusable, so it can be chosen again.
        const int polled = services.pollEntryLoad(&data);
        if (polled == 0) return;
        // The tile is found by the page and number noted at the start of the load, since the view
        // may have moved on while it ran.
        ConsentTile& tile = ConsentTileAt(screen, screen.loadPage, screen.loadTile);
        if (polled == 1) {
            // Without a graphics context no load makes a texture; with one, bytes that make none are damaged.
            if (LoadTextureGroupFromMemory(data.data(), data.size(), &tile.texture) != 0 &&
                draw2d::Context() != nullptr) {
                ReleaseTextureGroup(&tile.texture);
                tile.unusable = true;
                NoteUnusableArchiveEntry(screen.pages[static_cast<std::size_t>(screen.loadPage)].archive,
                                         ImageEntryName(screen.loadTile).data(), "the image is damaged");
            } else {
                // This also covers a run without a graphics context: the tile counts as loaded
                // although it has no texture, so it is not requested over and over.
                tile.loaded = true;
            }
        }
        services.releaseEntryLoad();
        screen.loadPending = false;
        return;
    }
    // Eight held tiles block a new load even when a nearer tile is wanted; the timed release in
    // ConsentUpdateTiles has to make room first.
    if (ConsentLoadedTileCount(screen) >= kConsentLoadedTileLimit || services.isLoadLayerBusy()) return;
    int bestPage = -1;
    int bestTile = -1;
    // One more than the largest priority given, so the first candidate always beats it.
    int bestPriority = kConsentLoadedTileLimit;
    for (int p = 0; p < kConsentPageCount; ++p) {
        for (int k = 0; k < screen.pages[static_cast<std::size_t>(p)].tileCount; ++k) {
            const ConsentTile& tile = ConsentTileAt(screen, p, k);
            if (!tile.loaded && !tile.unusable && tile.priority >= 0 && tile.priority < bestPriority) {
                bestPriority = tile.priority;
                bestPage = p;
                bestTile = k;
            }
        }
    }
    if (bestPage < 0) return;
    const int started =
        services.startEntryLoad(screen.pages[static_cast<std::size_t>(bestPage)].archive, ImageEntryName(bestTile).data());
    // Marked so that the search above passes the tile over until its page is loaded anew. Other
    // nonzero results leave it unmarked for another try.
    if (started == 1) ConsentTileAt(screen, bestPage, bestTile).unusable = true;  // named by the loader
    if (started != 0) return;
    screen.loadPending = true;
    screen.loadPage = bestPage;
    screen.loadTile = bestTile;
}

// The result is 1 for accept and 0 for decline. Step 3 is the open screen that has a fade-out,
// which is started here; from step 2 the screen is over at once.
void CloseConsent(ConsentScreen& screen, int result) {
    screen.result = result;
    screen.closed = true;
    PlaySystemSe(result == 1 ? kSeDecide : kSeCancel);
    if (screen.fadeStep == 3) {
        StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, screen.fadeOutFrames, 0.0f, 0);
        screen.fadeStep = 4;
    } else {
        screen.fadeStep = 5;
    }
}

void ConsentInput(ConsentScreen& screen) {
    const MainSequenceServices& services = GetMainSequenceServices();
    const int keys[2] = {kActionBitUp, kActionBitDown};
    for (int k = 0; k < 2; ++k) {
        if (!services.isHeld(keys[k])) {
            screen.keyRepeat[k] = 0;
        } else if (++screen.keyRepeat[k] >= kConsentKeyRepeatFrames) {
            screen.keyRepeat[k] = 0;
            screen.scroll.ScrollStep(k == 0 ? -1 : 1);
        }
    }
    const MouseSnapshot mouse = services.readMouse();
    if (mouse.enabled) {
        if (mouse.wheel != 0) screen.scroll.ScrollBy(kConsentWheelStep * mouse.wheel);
        if ((mouse.buttonsClicked & 1) != 0) {
            const auto mx = static_cast<float>(mouse.x), my = static_cast<float>(mouse.y);
            // By the layout above, one skin unit is 640 pixels across and 360 down, with x 0 at
            // the centre: y 609 becomes about 1.69, the top of the tab row.
            const double x = DesignToSkinCentred(mx, my).x;
            const double y = DesignToSkin(mx, my).y;
            if (y > 1.53 && y < 1.66) {
                if (x > -0.5 && x < -0.16) {
                    CloseConsent(screen, 1);
                    // Leaves at once, so a key pressed in the same frame cannot close the screen a
                    // second time with another result.
                    return;
                }
                if (x > -0.08 && x < 0.47) {
                    CloseConsent(screen, 0);
                    return;
                }
            } else if (y > 1.69 && y < 1.83) {
                for (int i = 0; i < kConsentPageCount; ++i) {
                    // A click on the tab of the current page is ignored, so it does not set up the
                    // scroll list again.
                    if (x >= 0.3 * i - 0.42 && x < 0.3 * (i + 1) - 0.42 && i != screen.page) {
                        ConsentSelectPage(screen, i);
                        PlaySystemSe(kSeCursor);
                    }
                }
            }
        }
    }
    // The left and right keys turn the page only near its end, from 0.9 of the scroll range on;
    // the tabs work at any position.
    if (screen.scroll.Position() >= 0.9f) {
        if (services.isTriggered(kActionBitRight)) {
            ConsentSelectPage(screen, (screen.page + 1) % kConsentPageCount);
            PlaySystemSe(kSeCursor);
        } else if (services.isTriggered(kActionBitLeft)) {
            // The page count is added before the remainder so that page 0 wraps to the last page
            // and not to -1.
            ConsentSelectPage(screen, (screen.page + kConsentPageCount - 1) % kConsentPageCount);
            PlaySystemSe(kSeCursor);
        }
    }
    // Cancel is tested first, so both keys in one frame decline.
    if (services.isTriggered(kActionBitCancel)) {
        CloseConsent(screen, 0);
    } else if (services.isTriggered(kActionBitOk)) {
        CloseConsent(screen, 1);
    }
}

// The image stretched over the rectangle; of its rows only the band from `top` to `bottom` (fractions of its
// height) is shown, over the same band of the rectangle.
void DrawConsentImage(TextureGroup& image, float x, float y, float width, float height, float top = 0.0f,
                      float bottom = 1.0f) {
    BindTextureGroupTexture(&image, 0);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    // Rectangle and texture are cut by the same fractions, which keeps the image from being
    // squeezed: a band from 0.25 to 1 of a 480 high rectangle at y 60 is drawn at y 180, 360 high.
    SetQuadRect(quad, x, y + height * top, width, height * (bottom - top), 0.5f);
    const auto texels = static_cast<float>(GetTextureHeight(&image, 0));
    quad->SetUvRect(0.0f, texels * top, static_cast<float>(GetTextureWidth(&image, 0)), texels * (bottom - top));
    quad->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

// A tile of the page at y, cut to the view: nothing of it is drawn above or below the view.
void DrawConsentTile(TextureGroup& image, float y, float height) {
    // Also keeps the divisions below from dividing by zero.
    if (height <= 0.0f) return;
    // A tile at y -60 with height 240 gets top (60 + 60) / 240 = 0.5 and bottom 1, so its lower
    // half is drawn from y 60. A tile wholly outside the view gets equal values and is left out.
    const float top = std::clamp((kConsentViewY - y) / height, 0.0f, 1.0f);
    const float bottom = std::clamp((kConsentViewY + kConsentViewHeight - y) / height, 0.0f, 1.0f);
    if (bottom > top) DrawConsentImage(image, kConsentViewX, y, kConsentViewWidth, height, top, bottom);
}

// The frame, the page tabs, the visible part of the page with its scroll bar, and the two buttons.
void DrawConsent(ConsentScreen& screen) {
    SetVirtualScreen(2);
    SetDrawTextured();
    DrawConsentImage(screen.interfaceImages[0], 0.0f, 0.0f, 1280.0f, 720.0f);
    for (int i = 0; i < kConsentPageCount; ++i) {
        // Image 0 is the frame, followed by two images per tab, the second for the selected page:
        // tab 1 uses image 3, or image 4 while its page is shown.
        TextureGroup& tab = screen.interfaceImages[static_cast<std::size_t>(1 + i * 2 + (i == screen.page ? 1 : 0))];
        DrawConsentImage(tab, kConsentTabX + kConsentTabWidth * static_cast<float>(i), kConsentTabY, kConsentTabWidth,
                         kConsentTabHeight);
    }
    // Tile heights and the scroll offset are in image pixels; this factor brings them to the width
    // of the view.
    const float scale = kConsentViewWidth / static_cast<float>(kConsentTileWidth);
    const ConsentPage& page = screen.pages[static_cast<std::size_t>(screen.page)];
    // Starts as an empty range, so nothing is drawn if VisibleRange leaves the two values as they
    // are.
    int32_t first = 0;
    int32_t last = -1;
    screen.scroll.VisibleRange(first, last);
    int64_t top = 0;
    for (int32_t k = 0; k < page.tileCount && k <= last; ++k) {
        ConsentTile& tile = ConsentTileAt(screen, screen.page, k);
        if (k >= first && tile.loaded) {
            const float y = kConsentViewY + static_cast<float>(top - screen.scroll.scroll) * scale;
            DrawConsentTile(tile.texture, y, static_cast<float>(tile.height) * scale);
        }
        // Tiles that are not drawn count too, because top is the distance of the next tile from
        // the start of the page.
        top += tile.height;
    }
    // The mark is 32 high and travels the rest of the view, 448: at position 1 it lies at y 508
    // and ends at 540, level with the view.
    const float barY = kConsentViewY + screen.scroll.Position() * (kConsentViewHeight - 32.0f);
    DrawConsentImage(screen.interfaceImages[9], kConsentViewX + kConsentViewWidth + 8.0f, barY, 16.0f, 32.0f);
    if (KZT_Skin* skin = GetSystemSkin()) {
        DrawParam param;
        InitDrawParam(param);
        skin->DrawPartByName("KZFK_PLAX_EULA_MOVE", &param, nullptr);
        skin->DrawPartByName("KZFK_PLAX_EULA_ACCEPT", &param, nullptr);
    }
}

}  // namespace

// Page order is not language order: language 2 has page 3, while languages 3 and 4 share page 2.
// An unknown language gets page 0.
int ConsentPageForLanguage(int language) {
    switch (language) {
    case 1: return 1;
    case 2: return 3;
    case 3:
    case 4: return 2;
    default: return 0;
    }
}

// A null entry leaves the page empty, with no tiles and an empty archive path.
void ConsentLoadPage(ConsentScreen& screen, int p, const StageDataPath* entry) {
    if (p < 0 || p >= kConsentPageCount) return;
    ConsentPage& page = screen.pages[static_cast<std::size_t>(p)];
    page.tileCount = 0;
    page.archive[0] = '\0';
    if (entry != nullptr) {
        // The table's count is data: a page holds at most as many tiles as the scroll list takes.
        page.tileCount = static_cast<int32_t>(std::min<uint32_t>(entry->size, kConsentMaxTiles));
        // The length is bounded because the path may fill its array without an end mark; the copy
        // is cut to leave room for one.
        const std::size_t length = strnlen(entry->path, sizeof entry->path);
        std::memcpy(page.archive, entry->path, std::min(length, sizeof page.archive - 1));
        page.archive[std::min(length, sizeof page.archive - 1)] = '\0';
    }
    for (ConsentTile& tile : page.tiles) tile.unusable = false;
    for (int32_t k = 0; k < page.tileCount; ++k) {
        // Only the last tile has a height of its own page: three tiles get the standard height
        // twice and then that page's entry.
        page.tiles[static_cast<std::size_t>(k)].height =
            k == page.tileCount - 1 ? kConsentLastTileHeights[p] : kConsentTileHeight;
    }
}

void ConsentLoad(ConsentScreen& screen) {
    for (int p = 0; p < kConsentPageCount; ++p) {
        StageDataPath entry{};
        ConsentLoadPage(screen, p, BuildConsentPagePath(p, &entry) ? &entry : nullptr);
    }
    for (int i = 0; i < kConsentInterfaceImageCount; ++i) {
        StageDataPath entry{};
        if (!BuildStageDataPath(kStageDataConsentImageFirst + i, &entry)) continue;
        entry.path[sizeof entry.path - 1] = '\0';
        // The screen goes on without an image its pack cannot give (the file layer would end the program).
        const std::array<char, 32> name = ImageEntryName(entry.entryIndex);
        if (const char* problem = ArchiveEntryProblem(entry.path, name.data())) {
            // A pack that cannot be read is named once for all its images.
            if (problem == kArchiveLacksEntry) {
                NoteUnusableArchiveEntry(entry.path, name.data(), problem);
            } else {
                NoteUnusableDataFile(entry.path, problem);
            }
            continue;
        }
        LoadTextureGroup(entry.path, entry.entryIndex, 1, &screen.interfaceImages[static_cast<std::size_t>(i)]);
    }
    // Comes last because it selects a page, which reads the tile heights set above.
    ConsentReset(screen);
}

// Takes the screen back to the point before its fade-in; pages, textures and fade lengths are
// kept, so it can be shown again without a new load.
void ConsentReset(ConsentScreen& screen) {
    screen.fadeStep = 0;
    screen.result = 0;
    screen.closed = false;
    screen.refreshTimer = kConsentTileRefreshSeconds;
    screen.keyRepeat[0] = screen.keyRepeat[1] = 0;
    screen.lastFirst = screen.lastLast = -1;
    // No page has the number -1, so the first ConsentUpdateTiles sees a change and gives out
    // priorities.
    screen.lastPage = -1;
    ConsentSelectPage(screen, ConsentPageForLanguage(GetLanguageIndex()));
}

void ConsentSetFades(ConsentScreen& screen, int fadeIn, int fadeOut) {
    screen.fadeInFrames = fadeIn;
    screen.fadeOutFrames = fadeOut;
}

// Fills the scroll list from the page's tile heights, so the page must have been loaded before.
// The page number must lie within 0 to kConsentPageCount - 1.
void ConsentSelectPage(ConsentScreen& screen, int page) {
    screen.page = page;
    screen.scroll.Setup(ScrollList::kMaxItems, 8, 4, 2400);
    const ConsentPage& p = screen.pages[static_cast<std::size_t>(page)];
    for (int32_t k = 0; k < p.tileCount; ++k) screen.scroll.AddItem(p.tiles[static_cast<std::size_t>(k)].height);
}

// The fade steps are 0 start, 1 fading in, 2 open without a fade-out, 3 open with one, 4 fading
// out and 5 over. The result stays true until a closed screen reaches step 5.
bool ConsentStep(ConsentScreen& screen, double elapsedSeconds) {
    switch (screen.fadeStep) {
    case 0:
        StartScreenFade(FadeColor{0, 0, 0, 1}, FadeColor{0, 0, 0, 0}, screen.fadeInFrames, 0.0f, 0);
        screen.fadeStep = 1;
        break;
    case 1:
        if (GetScreenFadeState() != kScreenFadeRunning) screen.fadeStep = screen.fadeOutFrames > 0 ? 3 : 2;
        break;
    case 4:
        if (GetScreenFadeState() != kScreenFadeRunning) screen.fadeStep = 5;
        break;
    default:
        break;
    }
    // Runs in the fade steps too, so the first tiles can load during the fade-in and the text
    // stays visible during the fade-out.
    ConsentUpdateTiles(screen, elapsedSeconds);
    DrawConsent(screen);
    // Input comes after the drawing, so a scroll or page change shows on the next call.
    if ((screen.fadeStep == 2 || screen.fadeStep == 3) && !screen.closed) ConsentInput(screen);
    return !(screen.fadeStep == 5 && screen.closed);
}

void ConsentUpdateTiles(ConsentScreen& screen, double elapsedSeconds) {
    int32_t first = -1;
    int32_t last = -1;
    if (!screen.scroll.VisibleRange(first, last)) first = last = -1;
    bool changed = false;
    if (first != screen.lastFirst || last != screen.lastLast || screen.page != screen.lastPage) {
        screen.lastFirst = first;
        screen.lastLast = last;
        screen.lastPage = screen.page;
        // A change of view restarts the timer, which keeps tiles from being freed while the user
        // goes on scrolling.
        screen.refreshTimer = kConsentTileRefreshSeconds;
        changed = true;
    }
    screen.refreshTimer -= elapsedSeconds;
    if (screen.refreshTimer <= 0.0) {
        screen.refreshTimer = kConsentTileRefreshSeconds;
        for (ConsentPage& page : screen.pages) {
            for (ConsentTile& tile : page.tiles) {
                // These are tiles the last assignment passed over; freeing them brings the held
                // count below the limit again.
                if (tile.priority == -1) ReleaseConsentTile(tile);
            }
        }
    }
    if (changed) AssignTilePriorities(screen, first, last);
    LoadOneConsentTile(screen);
}

void ConsentRelease(ConsentScreen& screen) {
    for (ConsentPage& page : screen.pages) {
        for (ConsentTile& tile : page.tiles) {
            ReleaseConsentTile(tile);
            tile.priority = -1;
        }
    }
    // A load still under way is given back as well, so that no later call polls it.
    if (screen.loadPending) {
        GetMainSequenceServices().releaseEntryLoad();
        screen.loadPending = false;
    }
    for (TextureGroup& image : screen.interfaceImages) ReleaseTextureGroup(&image);
}

// Counts over all pages, because the limit holds for the whole screen: tiles of a page left behind
// count until they are released.
int ConsentLoadedTileCount(const ConsentScreen& screen) {
    int count = 0;
    for (const ConsentPage& page : screen.pages) {
        for (const ConsentTile& tile : page.tiles) count += tile.loaded ? 1 : 0;
    }
    return count;
}
