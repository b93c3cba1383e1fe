// A small dictionary of the tests' own for the page data and the page object, a description data that notes its
// requests instead of loading, and the release of what the pages over the demo content leave behind.
#pragma once
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/dds_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "contentkit/scenario_content.h"
#include "contentkit/status_image_writer.h"
#include "data/master/data_from_file.h"
#include "data/scenario/keyword_data_builder.h"
#include "dialogue/files/message_files.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/entries/raw_data.h"
#include "encyclopedia/entries/spoiler_text.h"
#include "support/data_folder.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"
#include "encyclopedia/entries/dictionary_descriptors.h"

namespace encytest {

// 14 entries: in work order ids 100..113, in reading order 200..213. Slot 4 of the work order repeats id 103 (the
// runtime list can name one character twice). Ids below 200 belong to work "W", the others to "R".
inline constexpr int32_t kEntries = 14;
inline int32_t WorkOrderId(int32_t index, int32_t* id) {
    *id = -1;
    if (index < 0 || index >= kEntries) return 3;
    *id = index == 4 ? 103 : 100 + index;
    return 1;
}
inline int32_t ReadingOrderId(int32_t index, int32_t* id) {
    *id = -1;
    if (index < 0 || index >= kEntries) return 3;
    *id = 200 + index;
    return 1;
}
inline const char* EntryName(int32_t id) {
    static std::vector<std::string> names;
    if (names.empty()) {
        for (int i = 0; i < 300; ++i) names.push_back("n" + std::to_string(i));
    }
    return id >= 0 && id < 300 ? names[static_cast<size_t>(id)].c_str() : nullptr;
}
inline bool Seen(int32_t) { return true; }
inline const char* WorkName(int32_t id) { return id < 200 ? "W" : "R"; }
inline int32_t Count() { return kEntries; }

// 2 columns of 3 rows: 6 entries a page, 3 pages. Column c spans x -0.75 + 0.85c .. +0.85, row r y -0.5 + 0.09r.
inline DictionaryDescriptor TestDescriptor() {
    DictionaryDescriptor d{};
    d.columns = 2;
    d.rows = 3;
    d.entryInWorkOrder = &WorkOrderId;
    d.entryInReadingOrder = &ReadingOrderId;
    d.name = &EntryName;
    d.seen = &Seen;
    d.workName = &WorkName;
    d.countInWorkOrder = d.countInReadingOrder = &Count;
    d.gridLeft = -0.75f;
    d.gridTop = -0.5f;
    d.columnWidth = 0.85f;
    d.rowHeight = 0.09f;
    return d;
}

// A description data that notes its requests and stays loading for `loadingPolls` polls.
class FakeDescData : public MtA::Ency::DescData {
public:
    std::vector<int32_t> started;
    int pictures = 0;
    int loadingPolls = 0;

protected:
    bool Start(int32_t index) override {
        started.push_back(index);
        return true;
    }
    bool SecondRequest() override {
        ++pictures;
        return true;
    }
    bool Loading() override { return loadingPolls-- > 0; }
};

// English chosen, the demo's encyclopedia packs and scenario content written in the folder and its master data
// loaded; false with the writer's message.
inline bool UseEnglishDemoContent(const testsupport::DataFolder& folder, std::string& error) {
    GetSystemProgress().language = 1;
    contentkit::DemoOptions options;
    options.outputDir = folder.Dir().Path();
    if (!contentkit::WriteDemoEncyclopediaPacks(options, error) || !contentkit::WriteDemoKeywordPackages(options, error)) {
        return false;
    }
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    return true;
}

// The demo holds no status images: the robot-picture cache's default picture (which every robot takes without a
// robot picture table), served by the fake.
inline void ServeDefaultRobotPicture(testsupport::FakePictureFiles& files) {
    files.Put("data\\StatusImage\\RG00.cpk", "ID00000.DDS", contentkit::WriteDdsRgba8(8, 8, {}));
    files.Put("data\\StatusImage\\RG00.cpk", "ID00000.DIF", contentkit::WriteRobotDif({0, 0, 0, 0, 8, 8, 8, 8}));
}

// The description data, the loader, the pictures, the comment drawer, the loaded entry and files, the keyword data,
// the master data and the progress records, as a test over the demo content leaves them.
inline void ReleaseDemoPageState() {
    ReleaseZukanEntry();
    MtA::Ency::DescDataKeyword::DestroyInstance();
    MtA::Ency::DescDataPilot::DestroyInstance();
    MtA::Ency::DescDataProductName::DestroyInstance();
    MtA::Ency::DescDataRobot::DestroyInstance();
    MtA::Ency::RawData::DestroyInstance();
    MtA::Ency::PilotPicture::DestroyInstance();
    MtA::Ency::RobotPicture::DestroyInstance();
    MtA::Ency::CommentDrawer::DestroyInstance();
    MtA::PackedFile::DestroyInstance();
    vela::mt::KeywordDataBuilder::DestroyInstance();
    ReleaseSpoilerBuffer();
    rask::mt::DataFromFile::Destroy();
    testsupport::ResetMasterData();
    GetSoundManager().Reset();
    GetSystemProgress() = SystemProgress{};
    GetGameProgress() = GameProgress{};
}

}  // namespace encytest
