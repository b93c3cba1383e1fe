/*
 * Serialises the picture lookup tables and placements into byte vectors, strictly front to back.
 * Sizes and offsets stored in the headers are constants or come from list lengths, so they are
 * true only while the bytes appended around them keep their number. The small helpers append
 * fields of fixed width, and the gaps between fields are made by growing the vector with zeros.
 */
#include "contentkit/status_image_writer.h"

#include "contentkit/le_bytes.h"

#include <cstdio>

namespace contentkit {

namespace {

// Fills a field of exactly `width` bytes, so that what follows stays at its offset: "FC00.cpk" in
// 16 bytes is 8 characters and 8 zeros, while a longer name loses its end.
void PutName(std::vector<uint8_t>& out, std::string_view name, std::size_t width) {
    for (std::size_t k = 0; k < width; ++k) out.push_back(k < name.size() ? static_cast<uint8_t>(name[k]) : 0);
}

// The array type accepts just four-letter literals; the fifth character is the terminator, which
// is not written.
void PutMagic(std::vector<uint8_t>& out, const char (&magic)[5]) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(magic[k]));
}

// Each element takes 4 + 2 + 2 = 8 bytes, the figure WritePictureSetFile counts with. An
// alternative of -1 is stored as 0xFFFF.
void PutElements(std::vector<uint8_t>& out, const std::vector<PictureSetElement>& list) {
    for (const PictureSetElement& e : list) {
        PutU32(out, static_cast<uint32_t>(e.image));
        PutU16(out, static_cast<uint16_t>(e.variant));
        PutU16(out, static_cast<uint16_t>(e.alternative));
    }
}

void PutValues(std::vector<uint8_t>& out, const DifValues& values) {
    for (const int32_t v : values) PutU32(out, static_cast<uint32_t>(v));
}

}  // namespace

std::string PictureEntryName(int32_t n, bool dif) {
    char name[32];
    // Five digits are a minimum, not a limit: 7 gives "ID00007.DDS".
    std::snprintf(name, sizeof name, dif ? "ID%05d.DIF" : "ID%05d.DDS", n);
    return name;
}

std::vector<uint8_t> WritePictureSetList(const std::vector<std::string>& setArchives) {
    std::vector<uint8_t> out;
    PutMagic(out, "CGDH");
    PutU32(out, static_cast<uint32_t>(setArchives.size()));
    PutU32(out, 16);
    PutU32(out, 0);
    for (const std::string& name : setArchives) {
        PutMagic(out, "CGDD");
        // Magic and zeros make 16 bytes, so the name fills the second half of the 32-byte record.
        out.resize(out.size() + 12, 0);
        PutName(out, name, 16);
    }
    return out;
}

std::vector<uint8_t> WritePictureSetFile(std::string_view faceArchive, std::string_view wholeArchive,
                                         const std::vector<PictureSetEntrySource>& entries) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    PutU32(out, 48);
    // Grows to the absolute size 16, not by 16: the two names then end at 48, the offset stored
    // above.
    out.resize(16, 0);
    PutName(out, faceArchive, 16);
    PutName(out, wholeArchive, 16);
    for (const PictureSetEntrySource& entry : entries) {
        PutU32(out, static_cast<uint32_t>(entry.number));
        PutU32(out, static_cast<uint32_t>(entry.redirect));
        PutU8(out, entry.flags);
        out.resize(out.size() + 3, 0);
        // The fixed part is 32 bytes up to the lists; one face and one whole picture give 32 + 8 *
        // 2 = 48.
        PutU32(out, static_cast<uint32_t>(32 + 8 * (entry.faces.size() + entry.whole.size())));
        PutU32(out, static_cast<uint32_t>(entry.faces.size()));
        PutU32(out, static_cast<uint32_t>(entry.whole.size()));
        out.resize(out.size() + 8, 0);
        PutElements(out, entry.faces);
        PutElements(out, entry.whole);
    }
    return out;
}

std::vector<uint8_t> WriteRobotPictureTable(const std::vector<RobotPictureSource>& records) {
    std::vector<uint8_t> out(32, 0);
    PatchU32(out, 8, static_cast<uint32_t>(records.size()));
    for (const RobotPictureSource& r : records) {
        PutU32(out, static_cast<uint32_t>(r.priority));
        PutU32(out, static_cast<uint32_t>(r.number));
        PutU32(out, static_cast<uint32_t>(r.redirect));
        PutU32(out, 0xFFFFFFFFu);
        PutName(out, r.archive, 16);
    }
    return out;
}

std::vector<uint8_t> WriteCharacterDif(const DifValues& whole, const DifValues& closeUp, const DifValues& other) {
    std::vector<uint8_t> out;
    PutName(out, "COORDDIFFSET", 32);
    // The name fills record 0 and records 1 to 3 stay zero, so the placements begin at 4 * 32 =
    // 128.
    out.resize(128, 0);
    PutValues(out, whole);
    PutValues(out, closeUp);
    PutValues(out, other);
    return out;
}

std::vector<uint8_t> WriteRobotDif(const DifValues& placement) {
    std::vector<uint8_t> out;
    PutValues(out, placement);
    return out;
}

}  // namespace contentkit
