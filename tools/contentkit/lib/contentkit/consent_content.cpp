/*
 * Draws the consent pages' text into tile images and packs them, one archive per page.
 * WriteDemoConsentPages reads the text source once, looks up each tile's lines by key, has
 * DrawTermsTile render them in the page's font and adds the image under the tile's number. The
 * first failure stops the run with a message in `error`; archives of earlier pages have been
 * handed on by then.
 */
#include "contentkit/consent_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/font_info_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/text_block_writer.h"

#include "app/flow/consent_screen.h"
#include "draw2d/language_files.h"
#include "app/files/stage_data_path.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace contentkit {

namespace {

constexpr int32_t kTermsTextHeight = 16;   // pixels of the face in the stored tile
constexpr uint32_t kTermsLinePitch = 24;
constexpr uint32_t kTermsTopMargin = 48;
constexpr std::array<uint8_t, 3> kTermsInk = {0x20, 0x24, 0x30};

// The font of a page: that of the first language whose page it is.
int32_t PageFontIndex(int page) {
    // Languages can share a page, so the lowest-numbered one decides the font; a page that no
    // language uses falls back to the font of language 0.
    for (int language = 0; language < kUiLanguageCount; ++language) {
        if (ConsentPageForLanguage(language) == page) return kLanguageFontIndex[static_cast<std::size_t>(language)];
    }
    return kLanguageFontIndex[0];
}

// A tile: the paper, and each line inked onto it centred, from the top margin down.
bool DrawTermsTile(const std::vector<std::string>& lines, int32_t fontIndex, uint32_t height,
                   std::vector<uint8_t>& dds, std::string& error) {
    const uint32_t width = kDemoConsentTileWidth;
    std::vector<uint8_t> rgba(std::size_t{width} * height * 4);
    for (std::size_t p = 0; p < rgba.size(); p += 4) {
        // The paper colour has red in its high byte, so the shifts 24, 16, 8 and 0 give the bytes
        // in R, G, B, A order.
        for (std::size_t c = 0; c < 4; ++c) rgba[p + c] = static_cast<uint8_t>(kDemoConsentPaper >> (24 - 8 * c));
    }
    uint32_t top = kTermsTopMargin;
    std::vector<uint8_t> line;
    for (const std::string& text : lines) {
        // Checked before drawing, because the blend below writes a full line pitch of rows and
        // would run past the buffer. Blank lines count too: a 96-pixel tile has room for (96 - 48)
        // / 24 = 2 lines.
        if (top + kTermsLinePitch > height) {
            error = "a tile " + std::to_string(height) + " pixels tall holds fewer lines";
            return false;
        }
        if (!text.empty()) {
            if (!DrawTextLineImage(text, fontIndex, kTermsTextHeight, width, kTermsLinePitch, line, error)) return false;
            for (uint32_t y = 0; y < kTermsLinePitch; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t alpha = line[(std::size_t{y} * width + x) * 4 + 3];
                    uint8_t* out = &rgba[(std::size_t{top + y} * width + x) * 4];
                    for (std::size_t c = 0; c < 3; ++c) {
                        // Only the line image's alpha is used, as ink coverage; 127 rounds the
                        // division to nearest. With alpha 128, red goes from 242 to (242 x 127 +
                        // 32 x 128 + 127) / 255 = 137. The tile's own alpha stays 255.
                        out[c] = static_cast<uint8_t>((out[c] * (255 - alpha) + kTermsInk[c] * alpha + 127) / 255);
                    }
                }
            }
        }
        top += kTermsLinePitch;
    }
    dds = WriteDdsRgba8(width, height, rgba);
    return true;
}

}  // namespace

// Gives an empty string for a page without a table row.
std::string ConsentPageRelativePath(int page) {
    const ConsentPageRow* row = GetConsentPageRow(page);
    return row == nullptr ? std::string() : std::string("DATA/teskdata/") + row->folder + "/" + row->fileName;
}

bool WriteDemoConsentPages(const DemoOptions& options, std::string& error) {
    const std::string path = options.sourceDir + "/terms/terms.txt";
    std::vector<TextBlockEntry> entries;
    if (!ReadTextSourceFile(path, entries, error)) return false;
    for (int page = 0; page < kConsentPageRowCount; ++page) {
        const ConsentPageRow& row = *GetConsentPageRow(page);
        ArchiveWriter archive;
        for (uint32_t tile = 0; tile < row.tileCount; ++tile) {
            char key[32];
            // Keys count pages and tiles from 0, so the third tile of page 1 is "P1T2".
            std::snprintf(key, sizeof key, "P%dT%u", page, tile);
            const auto entry =
                std::find_if(entries.begin(), entries.end(), [&](const TextBlockEntry& e) { return e.key == key; });
            if (entry == entries.end()) {
                error = path + ": no text for tile " + key;
                return false;
            }
            const bool last = tile + 1 == row.tileCount;
            // The last tile of a page has its own height. The stored height is a quarter rounded
            // up, so 1030 shown pixels become 258.
            const int32_t shown = last ? kConsentLastTileHeights[page] : kConsentTileHeight;
            std::vector<uint8_t> dds;
            if (!DrawTermsTile(entry->lines, PageFontIndex(page), DemoConsentTileHeight(shown), dds, error)) {
                error = path + ": [" + key + "]: " + error;
                return false;
            }
            archive.AddWithIndex(static_cast<int32_t>(tile), TextureImageName(static_cast<int>(tile), 1, 0),
                                 std::move(dds));
        }
        if (!WriteDemoArchive(options, ConsentPageRelativePath(page), archive, error)) return false;
    }
    return true;
}

}  // namespace contentkit
