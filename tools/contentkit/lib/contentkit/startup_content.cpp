#include "contentkit/startup_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/effect_source.h"
#include "contentkit/font_info_writer.h"
#include "contentkit/pack_entry_table_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/map_icon_sheets.h"
#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"

#include "draw2d/providers/boot_logo.h"
#include "app/flow/title_screen.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/texture_group.h"
#include "draw2d/language_files.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace contentkit {

namespace {

// The common texture group's images other than the shadow.
constexpr int kFixedImageCount = kCommonShadowImage;

// One colour pair per boot logo, so the five are told apart.
constexpr std::array<std::array<uint32_t, 2>, 5> kLogoColours = {{
    {0x101830FFu, 0x3050A0FFu},
    {0x302010FFu, 0xA06030FFu},
    {0x103018FFu, 0x30A050FFu},
    {0x281030FFu, 0x8030A0FFu},
    {0x202020FFu, 0x909090FFu},
}};

// The size of the images of a set: logos full screen, the rest small.
void ImageSize(int imageId, uint32_t& width, uint32_t& height) {
    if (imageId < kBootLogoCount) {
        width = kDemoLogoWidth;
        height = kDemoLogoHeight;
    } else {
        width = 128;
        height = 128;
    }
}

// Textures 6 and 7 of the effects' shared set: the simplified battle display's ten captions, 256 x 40 each, and its
// eight status indicators, 224 x 40 each; one row under the other, each a band of its own colour with a light edge
// and its words (a line of the language's system texts) over it.
constexpr int kIndicatorTexture = 6;
constexpr int kStatusIndicatorTexture = 7;
constexpr uint32_t kIndicatorRow = 40;
constexpr int32_t kIndicatorTextHeight = 24;

struct IndicatorSheet {
    const char* key;  // the system-text entry with one line a row
    uint32_t width, rows, shift;
};
constexpr IndicatorSheet kCaptionSheet{"EASY_BATTLE_CAPTIONS", 256, 10, 0};
constexpr IndicatorSheet kStatusSheet{"EASY_BATTLE_INDICATORS", 224, 8, 2};

// The bands of a sheet, RGBA.
std::vector<uint8_t> IndicatorBands(const IndicatorSheet& sheet) {
    std::vector<uint8_t> rgba(std::size_t{sheet.width} * kIndicatorRow * sheet.rows * 4);
    for (uint32_t y = 0; y < kIndicatorRow * sheet.rows; ++y) {
        const uint32_t row = y / kIndicatorRow + sheet.shift;
        for (uint32_t x = 0; x < sheet.width; ++x) {
            const bool edge = y % kIndicatorRow < 2 || y % kIndicatorRow >= kIndicatorRow - 2 || x < 2 ||
                              x >= sheet.width - 2;
            uint8_t* p = &rgba[(std::size_t{y} * sheet.width + x) * 4];
            p[0] = static_cast<uint8_t>(edge ? 240 : 40 + row * 20);
            p[1] = static_cast<uint8_t>(edge ? 240 : 200 - row * 15);
            p[2] = static_cast<uint8_t>(edge ? 240 : 90 + (row % 3) * 50);
            p[3] = 255;
        }
    }
    return rgba;
}

// A sheet's bands with each row's line drawn white over it, as a DDS image; false with "<file>: <entry>: ..." when
// the entry is short of a line or a line cannot be drawn.
bool DrawIndicatorSheet(const std::string& path, const std::vector<TextBlockEntry>& entries,
                        const IndicatorSheet& sheet, int language, std::vector<uint8_t>& dds, std::string& error) {
    const auto words = std::find_if(entries.begin(), entries.end(),
                                    [&](const TextBlockEntry& e) { return e.key == sheet.key; });
    if (words == entries.end() || words->lines.size() < sheet.rows) {
        error = path + ": " + sheet.key + " needs " + std::to_string(sheet.rows) + " lines, one a row";
        return false;
    }
    std::vector<uint8_t> rgba = IndicatorBands(sheet);
    const std::size_t rowBytes = std::size_t{sheet.width} * kIndicatorRow * 4;
    for (uint32_t row = 0; row < sheet.rows; ++row) {
        std::vector<uint8_t> text;
        if (!DrawTextLineImage(words->lines[row], kLanguageFontIndex[static_cast<std::size_t>(language)],
                               kIndicatorTextHeight, sheet.width, kIndicatorRow, text, error)) {
            error = path + ": " + sheet.key + ": " + error;
            return false;
        }
        uint8_t* band = rgba.data() + rowBytes * row;
        for (std::size_t i = 0; i + 3 < text.size() && i + 3 < rowBytes; i += 4) {
            const unsigned a = text[i + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                band[i + c] = static_cast<uint8_t>((band[i + c] * (255 - a) + 255 * a) / 255);
            }
        }
    }
    dds = WriteDdsRgba8(sheet.width, kIndicatorRow * sheet.rows, rgba);
    return true;
}

// `titleImages` holds one entry per image of the title image set; an empty entry keeps the plain picture. The map's
// icon images come from `icons`, the simplified battle display's caption and indicator sheets from `captions` and
// `indicators`.
void AddImageSet(ArchiveWriter& pack, int imageId, int count, const std::vector<std::vector<uint8_t>>& titleImages,
                 const MapIconImages& icons, const std::vector<uint8_t>& captions,
                 const std::vector<uint8_t>& indicators) {
    uint32_t width = 0;
    uint32_t height = 0;
    ImageSize(imageId, width, height);
    for (int n = 0; n < count; ++n) {
        if (imageId == kEffectSharedImageId && n == kIndicatorTexture) {
            pack.Add(TextureImageName(imageId, count, n), captions);
            continue;
        }
        if (imageId == kEffectSharedImageId && n == kStatusIndicatorTexture) {
            pack.Add(TextureImageName(imageId, count, n), indicators);
            continue;
        }
        if (const std::vector<uint8_t>* icon = icons.Find(imageId, n)) {
            pack.Add(TextureImageName(imageId, count, n), *icon);
            continue;
        }
        const auto title = static_cast<std::size_t>(n);
        if (imageId == kTitleImageId && title < titleImages.size() && !titleImages[title].empty()) {
            pack.Add(TextureImageName(imageId, count, n), titleImages[title]);
            continue;
        }
        const auto& colours = kLogoColours[static_cast<std::size_t>(imageId) % kLogoColours.size()];
        const uint32_t shade = static_cast<uint32_t>(n * 8) << 8;
        pack.Add(TextureImageName(imageId, count, n), MakeDemoPicture(width, height, colours[0] + shade, colours[1]));
    }
}

// A run of the title image set's images drawn from one entry of the language's system texts, one name a line, each
// a white line centred on a transparent image of its bar's size.
struct TitleNameRun {
    const char* key;
    const char* what;  // "an item", "a row": what one line names
    std::size_t count;
    int firstImage;
    int32_t textHeight;
    uint32_t width, height;
};

// The entry of the run's names in a language's main file; null (with the error) when it is missing or short.
const TextBlockEntry* FindTitleNames(const std::string& path, const std::vector<TextBlockEntry>& entries,
                                     const TitleNameRun& run, std::string& error) {
    const auto names = std::find_if(entries.begin(), entries.end(),
                                    [&](const TextBlockEntry& e) { return e.key == run.key; });
    if (names == entries.end() || names->lines.size() < run.count) {
        error = path + ": " + run.key + " needs " + std::to_string(run.count) + " lines, one name " + run.what;
        return nullptr;
    }
    return &*names;
}

bool DrawTitleNameRun(const std::string& path, const std::vector<TextBlockEntry>& entries, const TitleNameRun& run,
                      int language, std::vector<std::vector<uint8_t>>& images, std::string& error) {
    const TextBlockEntry* names = FindTitleNames(path, entries, run, error);
    if (names == nullptr) return false;
    if (static_cast<std::size_t>(run.firstImage) + run.count > images.size()) {
        error = path + ": " + run.key + " does not fit the " + std::to_string(images.size()) +
                " images of the title image set";
        return false;
    }
    for (std::size_t line = 0; line < run.count; ++line) {
        std::vector<uint8_t> rgba;
        if (!DrawTextLineImage(names->lines[line], kLanguageFontIndex[static_cast<std::size_t>(language)],
                               run.textHeight, run.width, run.height, rgba, error)) {
            error = path + ": " + run.key + ": " + error;
            return false;
        }
        images[static_cast<std::size_t>(run.firstImage) + line] = WriteDdsRgba8(run.width, run.height, rgba);
    }
    return true;
}

// A language's main file, read into its entries, and the title's two runs of names in it: the menu's item names
// (images 1 to 6 or 7, entry TITLE_MENU_ITEMS) and the library rows' names (entry TITLE_LIBRARY_ROWS).
struct TitleNameSource {
    std::string path;
    std::vector<TextBlockEntry> entries;
    std::array<TitleNameRun, 2> runs;
};

bool ReadTitleNameSource(const DemoOptions& options, int language, TitleNameSource& source, std::string& error) {
    source.path = options.sourceDir + "/systext/" + kSysTextLanguageFolders[static_cast<std::size_t>(language)] +
                  "/main.txt";
    source.runs = {{
        {"TITLE_MENU_ITEMS", "an item", static_cast<std::size_t>(TitleItemCount(language)), 1, kTitleMenuNameHeight,
         kTitleMenuNameImageWidth, kTitleMenuNameImageHeight},
        {"TITLE_LIBRARY_ROWS", "a row", kLibraryRowCount, kTitleLibraryRowFirstImage, kTitleLibraryRowNameHeight,
         kTitleLibraryRowImageWidth, kTitleLibraryRowImageHeight},
    }};
    source.entries.clear();
    return ReadTextSourceFile(source.path, source.entries, error);
}

// Whether the main file of each language given names every item and row of the title.
bool CheckTitleNames(const DemoOptions& options, std::span<const int> languages, std::string& error) {
    for (const int language : languages) {
        TitleNameSource source;
        if (!ReadTitleNameSource(options, language, source, error)) return false;
        for (const TitleNameRun& run : source.runs) {
            if (FindTitleNames(source.path, source.entries, run, error) == nullptr) return false;
        }
    }
    return true;
}

// The title image set's names of a language, from its system texts. `images` gets one entry per image of the set,
// empty for the images that keep a plain picture.
bool TitleNameImages(const DemoOptions& options, int language, std::vector<std::vector<uint8_t>>& images,
                     std::string& error) {
    TitleNameSource source;
    if (!ReadTitleNameSource(options, language, source, error)) return false;
    images.assign(GetLanguageTextureCounts(language)[kTitleImageId], {});
    for (const TitleNameRun& run : source.runs) {
        if (!DrawTitleNameRun(source.path, source.entries, run, language, images, error)) return false;
    }
    return true;
}

bool WriteLanguageTexturePacks(const DemoOptions& options, std::string& error) {
    // The first language of each pack writes it; their title names are checked before anything is drawn, so that a
    // file short of a name is refused at once.
    std::set<std::string> paths;
    std::vector<int> languages;
    for (int language = 0; language < 5; ++language) {
        if (paths.insert(GamePathToRelative(GetLanguageTexturePackPath(language))).second) {
            languages.push_back(language);
        }
    }
    if (!CheckTitleNames(options, languages, error)) return false;
    for (const int language : languages) {
        const std::string path = GamePathToRelative(GetLanguageTexturePackPath(language));
        std::vector<std::vector<uint8_t>> names;
        if (!TitleNameImages(options, language, names, error)) return false;
        MapIconImages icons;
        if (!DrawMapIconImages(language, icons, error)) return false;
        std::vector<uint8_t> captions, indicators;
        if (!DrawEasyBattleSheets(options, language, captions, indicators, error)) return false;
        // Every id the language's count table lists.
        ArchiveWriter pack;
        const std::span<const uint8_t> counts = GetLanguageTextureCounts(language);
        for (std::size_t id = 0; id < counts.size(); ++id) {
            if (counts[id] == 0) continue;
            AddImageSet(pack, static_cast<int>(id), counts[id], names, icons, captions, indicators);
        }
        if (!WriteDemoArchive(options, path, pack, error)) return false;
    }
    return true;
}

// The effect packages and their textures, from the effect sources.
bool WriteEffectArchive(const DemoOptions& options, std::string& error) {
    EffectSourceSet set;
    if (!ReadEffectSources(options.sourceDir, set, error)) return false;
    ArchiveWriter packages;
    ArchiveWriter textures;
    AddEffectPackages(set, packages, textures);
    return WriteDemoArchive(options, GamePathToRelative(kEffectArchivePath), packages, error) &&
           WriteDemoArchive(options, GamePathToRelative(kEffectTextureArchivePath), textures, error);
}

// The pieces' shadow: a black disc over 128 x 128 texels, opaque in the middle and fading to nothing at its rim.
std::vector<uint8_t> MakeShadowPicture() {
    constexpr uint32_t kSize = 128;
    std::vector<uint8_t> rgba(std::size_t{kSize} * kSize * 4, 0);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) / 0.5f;
            const float a = r >= 1.0f ? 0.0f : (r <= 0.5f ? 1.0f : (1.0f - r) / 0.5f);
            rgba[(std::size_t{y} * kSize + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    }
    return WriteDdsRgba8(kSize, kSize, rgba);
}

bool WriteStatusImagePack(const DemoOptions& options, std::string& error) {
    ArchiveWriter pack;
    pack.Add(kPlaceholderImageName, MakeDemoPicture(64, 64, 0xFF00FFFFu, 0x800080FFu));
    for (int n = 0; n < kFixedImageCount; ++n) {
        pack.Add(TextureImageName(n, 1, 0), MakeDemoPicture(64, 64, 0x404040FFu, 0xC0C0C0FFu));
    }
    pack.Add(TextureImageName(kCommonShadowImage, 1, 0), MakeShadowPicture());
    return WriteDemoArchive(options, GamePathToRelative(kStatusImagePack), pack, error);
}

// The fixed images of icon codes 48-54 (images 0-6 of the PC pack, 10-16 of the others) each in a colour of its
// own, so that one is told from the other on screen; the rest grey.
constexpr std::array<uint32_t, 7> kFixedIconColours = {0xE04040FFu, 0x40C040FFu, 0x4060E0FFu, 0xE0C040FFu,
                                                       0xC040C0FFu, 0x40C0C0FFu, 0xE08040FFu};

uint32_t ButtonHintColour(bool pc, int n) {
    const int fixed = pc ? n : n - 10;
    return fixed >= 0 && fixed < static_cast<int>(kFixedIconColours.size())
               ? kFixedIconColours[static_cast<std::size_t>(fixed)]
               : 0xE0E0E0FFu;
}

bool WriteButtonHintPacks(const DemoOptions& options, std::string& error) {
    for (const ButtonHintPack& settings : kButtonHintPacks) {
        ArchiveWriter pack;
        const bool pc = &settings == &kButtonHintPacks[0];
        for (int n = 0; n < settings.textures; ++n) {
            pack.Add(TextureImageName(0, settings.textures, n),
                     MakeDemoPicture(32, 32, ButtonHintColour(pc, n), 0x606060FFu));
        }
        if (!WriteDemoArchive(options, GamePathToRelative(settings.path), pack, error)) return false;
    }
    return true;
}

}  // namespace

bool DrawEasyBattleSheets(const DemoOptions& options, int language, std::vector<uint8_t>& captions,
                          std::vector<uint8_t>& indicators, std::string& error) {
    const std::string path = options.sourceDir + "/systext/" +
                             kSysTextLanguageFolders[static_cast<std::size_t>(language)] + "/main.txt";
    std::vector<TextBlockEntry> entries;
    return ReadTextSourceFile(path, entries, error) &&
           DrawIndicatorSheet(path, entries, kCaptionSheet, language, captions, error) &&
           DrawIndicatorSheet(path, entries, kStatusSheet, language, indicators, error);
}

std::string TextureImageName(int imageId, int count, int n) {
    char name[32];
    return FormatTextureImageName(name, imageId, count, n) ? std::string(name) : std::string();
}

std::string GamePathToRelative(std::string_view gamePath) {
    std::string path(gamePath);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

bool WriteDemoStartUpContent(const DemoOptions& options, std::string& error) {
    return WriteLanguageTexturePacks(options, error) && WriteEffectArchive(options, error) &&
           WriteDemoCommonTextures(options, error);
}

bool WriteDemoCommonTextures(const DemoOptions& options, std::string& error) {
    return WriteStatusImagePack(options, error) && WriteButtonHintPacks(options, error);
}

}  // namespace contentkit
