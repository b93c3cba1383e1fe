// Writer of the save files (save/images/save_images.h): images built from the live game state through the save layer's
// builders, raw images with a given header and settings, and hostile images that each break one rule the checks
// guard, so that tests and the demo can use ready slot folders.
#pragma once
#include "save/images/save_images.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

// An image with a header: zero-filled, the used size and the writer's section offsets, the layout's version, a
// settings part (STAGE and SYSTEM) holding `settings` with its checksum, and the main checksum.
std::vector<uint8_t> BuildRawSaveImage(const ImageLayout& layout, const SystemProgress& settings);

// One defect each; kNone is a valid image.
enum class SaveImageDefect {
    kNone,
    kOldVersion,       // version one below the layout's
    kWrongChecksum,    // stored main checksum off by one
    kMovedSection,     // the last section's header offset moved so that the section leaves the image (checksum fine)
    kShortFile,        // the last byte cut off
    kBadProtagonist,   // protagonist key 2 in the progress section (checksum fine)
};
std::vector<uint8_t> BuildHostileSaveImage(const ImageLayout& layout, const SystemProgress& settings,
                                           SaveImageDefect defect);

// "DESC.BIN" and "KEYS.BIN" from the live state.
std::vector<uint8_t> BuildDescFile(uint8_t kind);
std::vector<uint8_t> BuildKeysFile();
// "BGMDATA.BIN" from the live BGM settings and assignment slots (music/slots/bgm_settings.h): a fixture of any library or
// slot state, sound or damaged, is that state set live and written here.
std::vector<uint8_t> BuildBgmDataFile();

// A slot folder (`dir`, '/' separated) built from the live state through the save layer's builders: a map save
// (kind 1: "SYSTEM.BIN" with the map-save flag and "DESC.BIN") or a stage save (kind 2: "STAGE.BIN", "DESC.BIN" and a
// "SYSTEM.BIN" without a map save). The builders set the live save flags as a save in the game does. False with a
// message.
bool WriteSaveSlot(const std::string& dir, uint8_t kind, std::string& error);

// The storage root's files from the live state through the builders: "KEYS.BIN" and "BGMDATA.BIN". False with a
// message.
bool WriteSaveRoot(const std::string& dir, std::string& error);

}  // namespace contentkit
