// Whether the data key opens an archive image held in memory, for targets that hand the image to the file-loading
// layer: that layer ends the program on an archive built with another key (every load failure does, the player being
// told so), which is the game's way and no finding.
#pragma once
#include "app/files/blowfish.h"
#include "platform/fs/archive_format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace fuzzsupport {

// False only for an image whose header is sound and whose key check the data key does not decipher to its text;
// any other damage is left to the readers (they refuse the archive without ending the program).
inline bool DataKeyOpensImage(std::span<const uint8_t> image) {
    plat::fs::ArchiveHeader header;
    if (image.size() < plat::fs::kArchiveHeaderSize ||
        !plat::fs::ReadArchiveHeader(image.first(plat::fs::kArchiveHeaderSize), image.size(), header) ||
        !header.HasKeyCheck()) {
        return true;
    }
    uint8_t check[plat::fs::kArchiveKeyCheckSize];
    std::memcpy(check, image.data() + header.KeyCheckOffset(), sizeof check);
    DecipherBlowfish(check);
    return std::memcmp(check, plat::fs::kArchiveKeyCheckText, sizeof check) == 0;
}

}  // namespace fuzzsupport
