/*
 * Produces save images in memory and writes them out as slot and root files. There are two routes:
 * BuildRawSaveImage lays out the header, offset table and settings itself from an ImageLayout, and
 * BuildHostileSaveImage damages one thing in that result; the other functions size a buffer and
 * let the save layer's builders fill it. In a raw image the main checksum is stored last, after
 * every other write.
 */
#include "contentkit/save_file_writer.h"

#include "contentkit/archive_writer.h"
#include "contentkit/le_bytes.h"
#include "save/images/save_sections.h"

#include <cstring>

namespace contentkit {

namespace {

// Overwrites two bytes in place, low byte first (0x0102 becomes 02 01). The image does not grow,
// so at + 1 must lie inside it.
void PutSaveU16(std::vector<uint8_t>& image, std::size_t at, uint16_t v) {
    image[at] = static_cast<uint8_t>(v);
    image[at + 1] = static_cast<uint8_t>(v >> 8);
}

bool HasSettingsPart(const ImageLayout& layout) { return layout.firstOffset == kHeaderFirstOffset; }

}  // namespace

std::vector<uint8_t> BuildRawSaveImage(const ImageLayout& layout, const SystemProgress& settings) {
    std::vector<uint8_t> image(layout.imageSize, 0);
    PutSaveU16(image, kHeaderVersion, layout.version);
    PatchU32(image, kHeaderUsedSize, layout.usedSize);
    for (std::size_t s = 0; s < layout.sections.size(); ++s) {
        PatchU32(image, layout.firstOffset + 4 * s, layout.sections[s].offset);
    }
    if (HasSettingsPart(layout)) {
        const std::span<uint8_t> part(image.data() + layout.sections[0].offset, kSettingsPartSize);
        std::memcpy(part.data() + kSettingsPartRecord, &settings, sizeof settings);
        // The settings are copied in before this, because the checksum is derived from the part;
        // both are in place before the main checksum is stored.
        StoreSettingsChecksum(part);
    }
    StoreMainChecksum(image, layout);
    return image;
}

std::vector<uint8_t> BuildHostileSaveImage(const ImageLayout& layout, const SystemProgress& settings,
                                           SaveImageDefect defect) {
    std::vector<uint8_t> image = BuildRawSaveImage(layout, settings);
    // Position of the last section's entry in the offset table at four bytes an entry, so the
    // layout needs at least one section.
    const std::size_t last = layout.firstOffset + 4 * (layout.sections.size() - 1);
    switch (defect) {
    case SaveImageDefect::kNone: break;
    case SaveImageDefect::kOldVersion:
        PutSaveU16(image, kHeaderVersion, static_cast<uint16_t>(layout.version - 1));
        // Stored again so that the version is the only thing wrong.
        StoreMainChecksum(image, layout);
        break;
    case SaveImageDefect::kWrongChecksum:
        // No StoreMainChecksum follows, as it would put the right value back.
        PutSaveU16(image, kHeaderChecksum, static_cast<uint16_t>(image[0] | image[1] << 8) + 1);
        break;
    case SaveImageDefect::kMovedSection:
        // Puts the section's end one byte past the image: with 1000 image bytes and a last section
        // of 100, the offset is 901 and the end 1001.
        PatchU32(image, last, static_cast<uint32_t>(layout.imageSize - layout.sections.back().size + 1));
        break;
    case SaveImageDefect::kShortFile: image.pop_back(); break;
    case SaveImageDefect::kBadProtagonist:
        // Other layouts come back undamaged, the same as for kNone. The progress section's index
        // depends on the layout, stage or system, told apart here by image size.
        if (HasSettingsPart(layout)) {
            const std::size_t progress = layout.sections[layout.imageSize == kStageImageSize ? static_cast<std::size_t>(kStageProgress) : static_cast<std::size_t>(kSystemProgress)].offset;
            image[progress + kProgressProtagonistKey] = 2;
            StoreMainChecksum(image, layout);
        }
        break;
    }
    return image;
}

std::vector<uint8_t> BuildDescFile(uint8_t kind) {
    std::vector<uint8_t> file(kDescImageSize);
    BuildDescImage(std::span<uint8_t, kDescImageSize>(file.data(), kDescImageSize), kind);
    return file;
}

std::vector<uint8_t> BuildKeysFile() {
    std::vector<uint8_t> file(kKeysImageSize);
    BuildKeysImage(std::span<uint8_t, kKeysImageSize>(file.data(), kKeysImageSize));
    return file;
}

std::vector<uint8_t> BuildBgmDataFile() {
    std::vector<uint8_t> file(kBgmDataImageSize);
    BuildBgmDataImage(std::span<uint8_t, kBgmDataImageSize>(file.data(), kBgmDataImageSize));
    return file;
}

bool WriteSaveSlot(const std::string& dir, uint8_t kind, std::string& error) {
    std::vector<uint8_t> system(kSystemImageSize);
    const std::span<uint8_t, kSystemImageSize> systemImage(system.data(), kSystemImageSize);
    if (kind == kSaveKindStage) {
        std::vector<uint8_t> stage(kStageImageSize);
        BuildStageImage(std::span<uint8_t, kStageImageSize>(stage.data(), kStageImageSize), true);
        // A failed write returns at once and leaves the files written before it in the folder.
        if (!WriteBinaryFile(dir + "/STAGE.BIN", stage, error)) return false;
        BuildSystemImage(systemImage, false);
        // Changes the image just built, so it has to come after BuildSystemImage and before the
        // write.
        MarkNoMapSave(system);
    } else {
        // Any kind other than kSaveKindStage lands here and writes no STAGE.BIN.
        BuildSystemImage(systemImage, true);
    }
    if (!WriteBinaryFile(dir + "/SYSTEM.BIN", system, error)) return false;
    return WriteBinaryFile(dir + "/DESC.BIN", BuildDescFile(kind), error);
}

bool WriteSaveRoot(const std::string& dir, std::string& error) {
    if (!WriteBinaryFile(dir + "/KEYS.BIN", BuildKeysFile(), error)) return false;
    return WriteBinaryFile(dir + "/BGMDATA.BIN", BuildBgmDataFile(), error);
}

}  // namespace contentkit
