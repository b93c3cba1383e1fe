#include "contentkit/status_image_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/startup_content.h"
#include "contentkit/status_image_writer.h"

#include <array>

namespace contentkit {

namespace {

constexpr uint32_t kFaceWidth = 60, kFaceHeight = 70;  // a quarter of the 240 x 280 face
constexpr uint32_t kWholeSize = 256;
constexpr uint32_t kRobotWidth = 128, kRobotHeight = 96;

std::string Path(const char* archive) { return GamePathToRelative(std::string("data\\StatusImage\\") + archive); }

// A colour of its own for each picture number, no channel under 0x40 so that every picture stands out from the dark
// windows it is drawn in.
uint32_t Hue(int32_t n) { return static_cast<uint32_t>(n * 0x2F1B37) << 8 | 0x404040FFu; }

// The whole picture fills the texture; the larger layouts show all of it, the close-ups its upper half, and the
// map's bust layout (with the other layouts of that placement) its upper 184 rows: from y 856 the bust then ends
// inside the map talk window's portrait frame, clear of the screen's bottom edge.
constexpr int32_t kMapBustHeight = 184;

std::vector<uint8_t> WholeDif() {
    const int32_t s = static_cast<int32_t>(kWholeSize);
    return WriteCharacterDif({0, 0, 0, 0, s, s, s, s}, {0, 0, s / 4, 0, s / 2, s / 2, s, s},
                             {0, 0, 0, 0, s, kMapBustHeight, s, s});
}

}  // namespace

int32_t DemoPilotPictureNumber(std::size_t k) { return static_cast<int32_t>(k) + 1; }
int32_t DemoRobotPictureNumber(std::size_t k) { return static_cast<int32_t>(k) + 1; }

bool WriteDemoStatusPictures(const DemoOptions& options, std::string& error) {
    const MasterDataSet set = BuildDemoMasterData("");
    std::vector<PictureSetEntrySource> entries;
    ArchiveWriter faces;
    ArchiveWriter whole;
    for (std::size_t k = 0; k < set.pilotNames.size(); ++k) {
        const int32_t n = DemoPilotPictureNumber(k);
        entries.push_back({n, -1, 0, {{n, 0}}, {{n, 0}}});
        faces.Add(PictureEntryName(n, false), MakeDemoPicture(kFaceWidth, kFaceHeight, Hue(n), 0x202020FFu));
        whole.Add(PictureEntryName(n, false), MakeDemoPicture(kWholeSize, kWholeSize, Hue(n), 0x101010FFu));
        whole.Add(PictureEntryName(n, true), WholeDif());
    }
    ArchiveWriter list;
    list.Add("FSET.bin", WritePictureSetList({"SET00.cpk"}));
    ArchiveWriter sets;
    sets.Add("SET00.bin", WritePictureSetFile("FC00.cpk", "BU00.cpk", entries));
    ArchiveWriter defaultWhole;
    defaultWhole.Add(PictureEntryName(0, false), MakeDemoPicture(kWholeSize, kWholeSize, 0x808080FFu, 0x303030FFu));
    defaultWhole.Add(PictureEntryName(0, true), WholeDif());
    ArchiveWriter defaultFace;
    defaultFace.Add(PictureEntryName(0, false), MakeDemoPicture(kFaceWidth, kFaceHeight, 0x808080FFu, 0x303030FFu));

    std::vector<RobotPictureSource> table;
    ArchiveWriter robots;
    const int32_t w = static_cast<int32_t>(kRobotWidth), h = static_cast<int32_t>(kRobotHeight);
    for (std::size_t k = 0; k < set.robots.size(); ++k) {
        const int32_t n = DemoRobotPictureNumber(k);
        table.push_back({1, n, -1, "RB00.cpk"});
        robots.Add(PictureEntryName(n, false), MakeDemoPicture(kRobotWidth, kRobotHeight, Hue(n + 100), 0x102030FFu));
        robots.Add(PictureEntryName(n, true), WriteRobotDif({0, 0, 0, 0, w, h, w, h}));
    }
    ArchiveWriter robotTable;
    robotTable.Add("ID65535", WriteRobotPictureTable(table));
    robotTable.Add(PictureEntryName(0, false), MakeDemoPicture(kRobotWidth, kRobotHeight, 0x808080FFu, 0x303030FFu));
    robotTable.Add(PictureEntryName(0, true), WriteRobotDif({0, 0, 0, 0, w, h, w, h}));

    const std::pair<const char*, const ArchiveWriter*> archives[] = {
        {"FSET.cpk", &list},         {"SET00.cpk", &sets},       {"FC00.cpk", &faces},      {"BU00.cpk", &whole},
        {"FB00.cpk", &defaultWhole}, {"FF00.cpk", &defaultFace}, {"RG00.cpk", &robotTable}, {"RB00.cpk", &robots}};
    for (const auto& [name, archive] : archives) {
        if (!WriteDemoArchive(options, Path(name), *archive, error)) return false;
    }
    return true;
}

bool WriteDemoNameEntryPictures(const DemoOptions& options, std::string& error) {
    // Both screens draw a protagonist's picture as it is, at the screen's origin (1920 x 1080 pixels): each picture
    // is a transparent canvas with the protagonist's figure where the screen shows it. On the selection screen
    // (entries 0 and 1) that is the half of the frame the mouse picks the protagonist by (the female right, the male
    // left); on the name screen (entries 2 and 3) the middle of the area left of the name menu.
    struct Figure {
        uint32_t x, y;
    };
    constexpr uint32_t kFigureWidth = 600, kFigureHeight = 780;
    constexpr std::array<Figure, 4> kFigures = {{{1140, 60}, {180, 60}, {400, 150}, {400, 150}}};
    ArchiveWriter pictures;
    for (int32_t n = 0; n < 4; ++n) {
        const Figure& f = kFigures[static_cast<std::size_t>(n)];
        pictures.Add(PictureEntryName(n, false),
                     MakeDemoFigure(f.x + kFigureWidth, f.y + kFigureHeight, f.x, f.y, kFigureWidth, kFigureHeight,
                                    Hue(n + 200), 0x202020FFu));
    }
    return WriteDemoArchive(options, GamePathToRelative("DATA\\corvan\\default.cpk"), pictures, error);
}

}  // namespace contentkit
