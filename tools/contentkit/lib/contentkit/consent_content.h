// The consent screen's text pages of the demo set: for each page of the locator's consent table
// (save/stage_data_path.h), its pack with the tiles "ID%05d.DDS", drawn from content/demo/terms/terms.txt. A tile is
// stored at a quarter of the size the screen shows it at (the screen stretches each image over its tile), so that
// the demo packs stay small.
#pragma once
#include "contentkit/demo.h"

#include <cstdint>
#include <string>

namespace contentkit {

inline constexpr uint32_t kDemoConsentTileScale = 4;
inline constexpr uint32_t kDemoConsentTileWidth = 1584 / kDemoConsentTileScale;
inline constexpr uint32_t kDemoConsentPaper = 0xF2EEE3FFu;  // RGBA of a tile's background
// The stored height of a tile the screen shows `shownHeight` pixels tall.
constexpr uint32_t DemoConsentTileHeight(int32_t shownHeight) {
    return (static_cast<uint32_t>(shownHeight) + kDemoConsentTileScale - 1) / kDemoConsentTileScale;
}

// "DATA/teskdata/<folder>/<pack>" of a page, '/' separated.
std::string ConsentPageRelativePath(int page);

bool WriteDemoConsentPages(const DemoOptions& options, std::string& error);

}  // namespace contentkit
