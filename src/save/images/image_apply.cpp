#include "save/images/image_apply.h"

#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "base/byte_reader.h"
#include "base/main_sequence_state.h"
#include "base/memory.h"
#include "data/director/group_records.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "music/slots/bgm_settings.h"
#include "music/library/user_music_library.h"
#include "rules/protagonist_names.h"
#include "save/images/event_save_records.h"
#include "save/images/save_images.h"
#include "save/images/save_sections.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "save/stage/stage_units.h"
#include "data/event_manager.h"
#include "map/providers/script_bgm.h"
#include "script/script_map_view.h"
#include "script/script_music.h"
#include "app/files/stage_package.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

enum PendingState : int { kPendingNone = 0, kPendingStepping = 1, kPendingDone = 2, kPendingFailed = 3 };

using StepRoutine = int (*)(std::span<const uint8_t> image);

struct PendingApply {
    int state = kPendingNone;
    std::unique_ptr<uint8_t[]> image;  // operator new[] aligns to 16 bytes
    uint32_t size = 0;
    StepRoutine step = nullptr;
    MainSeq target = kSeqMapLoop;
};

PendingApply g_pending;
int g_stageStep = 0;
int g_systemStep = 0;
ImageApplyServices g_services{};

// The two Chinese variants: the only saved languages a load switches to.
constexpr uint8_t kFirstSwitchedLanguage = 3;
constexpr uint8_t kLastSwitchedLanguage = 4;
constexpr int32_t kNoMusicGroup = -1;
constexpr int32_t kImmediateBgm = 0;
constexpr uint8_t kAllUnitListsDirty = 0xFF;

void SwitchGameLanguage() {
    if (g_services.switchGameLanguage != nullptr) g_services.switchGameLanguage();
}

// A live language that became 3 or 4 and is not `before` is switched to.
void SwitchIfChineseVariant(uint8_t before) {
    const uint8_t language = GetSystemProgress().language;
    if (language >= kFirstSwitchedLanguage && language <= kLastSwitchedLanguage && language != before) {
        SwitchGameLanguage();
    }
}

std::span<uint8_t, kGameProgressSize> LiveProgress() {
    return std::span<uint8_t, kGameProgressSize>(reinterpret_cast<uint8_t*>(&GetGameProgress()), kGameProgressSize);
}

template <class T>
std::span<uint8_t, sizeof(T)> LiveBytes(T& record) {
    return std::span<uint8_t, sizeof(T)>(reinterpret_cast<uint8_t*>(&record), sizeof(T));
}

// The first N bytes of a section where the image's header places it; nothing when it leaves the image.
template <std::size_t N>
std::optional<std::span<const uint8_t, N>> SectionOf(std::span<const uint8_t> image, const ImageLayout& layout,
                                                      int section) {
    const auto found = ReadImageSection(image, layout, section);
    if (!found || found->size() < N) return std::nullopt;
    return found->template first<N>();
}

// The settings record of a STAGE or SYSTEM image (both put their settings part first, under the same header slot).
std::optional<SystemProgress> ImageSettings(std::span<const uint8_t> image) {
    const auto part = ReadImageSection(image, kSystemLayout, kSystemSettings);
    if (!part || part->size() < kSettingsPartRecord + sizeof(SystemProgress)) return std::nullopt;
    SystemProgress settings;
    std::memcpy(&settings, part->data() + kSettingsPartRecord, sizeof settings);
    return settings;
}

// The start of both step routines' first step: the data model ready with every UI task closed and the player's
// squads made, the protagonists' names re-pointed, the image's settings merged into the live ones as a load.
void PrepareLayersForImage(std::span<const uint8_t> image) {
    ResetGameLayers(false, true);
    ApplyProtagonistNames();
    if (std::optional<SystemProgress> saved = ImageSettings(image)) MergeSettings(GetSystemProgress(), *saved, 1);
}

void MarkAllUnitListsDirty() {
    GetDataModelState().unitListRefresh = kAllUnitListsDirty;
    vela::mt::MarkUnitListsDirty();
}

// An event function's name kept in the record, when it may be started: the name comes from the file, and a start
// by name reaches any global of the stage's Lua state, so it must end inside its field and be shaped as an
// identifier. `name` holds the field's size.
bool ReadStartableEventName(std::span<const uint8_t, kMapStateRecordSize> record, std::size_t at, std::span<char> name) {
    const uint8_t* field = record.data() + at;
    const void* end = std::memchr(field, 0, name.size());
    if (end == nullptr || end == field) return false;
    const std::size_t length = static_cast<std::size_t>(static_cast<const uint8_t*>(end) - field);
    if (field[0] >= '0' && field[0] <= '9') return false;
    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t c = field[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    std::memcpy(name.data(), field, length + 1);
    return true;
}

// An event the map save interrupted is marked resumed (so it starts once) and started again by its name, with the
// map cursor hidden; one whose name may not be started is dropped.
void ResumeInterruptedEvent() {
    const std::span<uint8_t, kMapStateRecordSize> record = GetMapStateRecord();
    if (record[kMapStateInterrupted] == 0) return;
    record[kMapStateInterrupted] = 0;
    char name[kMapStateInterruptedNameSize];
    if (!ReadStartableEventName(record, kMapStateInterruptedName, name)) return;
    StartNamedEvent(name, nullptr, 0, 0, false);
    SetMapCursorVisible(false);
}

// A save made while the sortie preparation ran starts the stage's registered sortie function again, marked resumed:
// its blocking sortie command takes the stored assignment up. One whose name may not be started is dropped.
void ResumeSortiePreparation() {
    const std::span<uint8_t, kMapStateRecordSize> record = GetMapStateRecord();
    if (record[kMapStateSortiePreparing] == 0) return;
    record[kMapStateSortiePreparing] = 0;
    if (record[kMapStateSortieRegistered] == 0) return;
    char name[kMapStateSortieNameSize];
    if (!ReadStartableEventName(record, kMapStateSortieName, name)) return;
    record[kMapStateSortieResumed] = 1;
    StartNamedEvent(name, nullptr, 0, 0, false);
}

int ApplyStageImage(std::span<const uint8_t> image) {
    switch (g_stageStep) {
    case 0:
        PrepareLayersForImage(image);
        if (auto s = SectionOf<kGameProgressSize>(image, kStageLayout, kStageProgress)) {
            CopyGameProgress(*s, LiveProgress());
        }
        CacheGameFlag0();
        if (auto s = SectionOf<kStageDataBlockSize>(image, kStageLayout, kStageDataBlockSection)) LoadMarshalBlock(*s);
        if (auto s = SectionOf<kPlaythroughTableSize>(image, kStageLayout, kStagePlaythrough)) {
            CopyPlaythroughTable(*s, GetPlaythroughTable());
        }
        if (auto s = SectionOf<kPlayerTagsBlockSize>(image, kStageLayout, kStagePlayerTags)) {
            // The squads' keys were the indexes of the records that the unit lists just gave their units.
            NumberRobotGroupRecords();
            rask::mt::LoadPlayerTagsBlock(*s);
        }
        if (auto s = SectionOf<kStageUnitBlockSize>(image, kStageLayout, kStageUnitBlock)) LoadStageUnitBlock(*s);
        g_stageStep = 5;
        return kPendingStepping;
    case 5:
        // The music of the stage-load screen.
        RequestScriptBgm(kTrackFixedA, kNoMusicGroup, kImmediateBgm);
        g_stageStep = 6;
        return kPendingStepping;
    case 6:
        if (IsBgmRequestDone() == 0) g_stageStep = 7;
        return kPendingStepping;
    default:
        MarkAllUnitListsDirty();
        return kPendingDone;
    }
}

int ApplySystemImage(std::span<const uint8_t> image) {
    switch (g_systemStep) {
    case 0: {
        PrepareLayersForImage(image);
        if (auto s = SectionOf<kStageStateSize>(image, kSystemLayout, kSystemStageState)) {
            CopyStageState(*s, LiveBytes(GetStageState()));
        }
        if (auto s = SectionOf<kGameProgressSize>(image, kSystemLayout, kSystemProgress)) {
            CopyGameProgress(*s, LiveProgress());
        }
        CacheGameFlag0();
        if (auto s = SectionOf<kStageDataBlockSize>(image, kSystemLayout, kSystemDataBlock)) LoadMarshalBlock(*s);
        if (auto s = SectionOf<kUnitSnapshotSize>(image, kSystemLayout, kSystemUnitSnapshot)) LoadUnitSnapshot(*s);
        if (auto s = SectionOf<kTagStateBlockSize>(image, kSystemLayout, kSystemTagState)) rask::mt::LoadTagState(*s);
        rask::mt::RebuildPartyLists();
        if (auto s = SectionOf<kMapStateRecordSize>(image, kSystemLayout, kSystemMapState)) {
            CopyMapStateRecord(*s, GetMapStateRecord());
        }
        if (auto s = SectionOf<kStageBackupAreaSize>(image, kSystemLayout, kSystemStageBackup)) {
            CopyStageBackupArea(*s, LiveBytes(GetStageBackupArea()));
        }
        if (auto s = SectionOf<kPlaythroughTableSize>(image, kSystemLayout, kSystemPlaythrough)) {
            CopyPlaythroughTable(*s, GetPlaythroughTable());
        }
        // The map loop's entry preparation sets state 58; the apply still runs in the state it came in.
        const MainSeq applying = GetMainSequence();
        EnterMapLoop();
        WriteMainSequenceState(applying);
        g_systemStep = 3;
        return kPendingStepping;
    }
    case 3: {
        char stageId[sizeof GetGameProgress().currentScenario + 1] = {};
        std::memcpy(stageId, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
        InitEventManager(stageId, 0);
        g_systemStep = 4;
        return kPendingStepping;
    }
    case 4: {
        uint8_t ready = 0;
        if (PollStageScriptLoad(&ready)) return kPendingStepping;
        if (ready == 0) {
            char stageId[sizeof GetGameProgress().currentScenario + 1] = {};
            std::memcpy(stageId, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
            PostStageLoadFailedMessage(stageId);
            return kPendingFailed;
        }
        // The map the save was made on, set up again from the record (the map view of before the reset, if any,
        // shows no cells).
        SetUpSavedMapView();
        g_systemStep = 5;
        return kPendingStepping;
    }
    case 5:
        if (HasMapView()) DrawMapView();
        if (vela::mt::Coordinator* unit = FindMapStateCentreUnit()) RequestCameraMoveToUnit(unit, 1, 0);
        g_systemStep = 6;
        return kPendingStepping;
    case 6:
        g_systemStep = 7;
        return kPendingStepping;
    default:
        RestoreMapState();
        RequestScriptBgm(kTrackCurrentMusic, kGroupCurrent, kImmediateBgm);
        MarkAllUnitListsDirty();
        rask::mt::RebuildPartyLists();
        ResumeInterruptedEvent();
        ResumeSortiePreparation();
        return kPendingDone;
    }
}

void ApplyImageLater(const uint8_t* buffer, uint32_t size, StepRoutine step, MainSeq target) {
    if (buffer == nullptr) return;
    g_pending.step = step;
    g_pending.image = std::make_unique_for_overwrite<uint8_t[]>(size);
    std::memcpy(g_pending.image.get(), buffer, size);
    g_pending.size = size;
    g_pending.target = target;
    g_pending.state = kPendingStepping;
    if (std::optional<SystemProgress> saved = ImageSettings(std::span<const uint8_t>(buffer, size))) {
        SystemProgress& live = GetSystemProgress();
        const uint8_t before = live.language;
        if (saved->language >= kFirstSwitchedLanguage && saved->language <= kLastSwitchedLanguage) {
            live.language = saved->language;
            SwitchIfChineseVariant(before);
        }
    }
    if (g_services.resetToApplyImage != nullptr) g_services.resetToApplyImage();
}

void FreePendingImage() {
    g_pending.image.reset();
    g_pending.size = 0;
    g_pending.state = kPendingNone;
}

}  // namespace

void ApplyStageImageLater(const uint8_t* buffer, uint32_t size) {
    g_stageStep = 0;
    ApplyImageLater(buffer, size, &ApplyStageImage, kSeqBonusCheckReset);
}

void ApplySystemImageLater(const uint8_t* buffer, uint32_t size) {
    g_systemStep = 0;
    ApplyImageLater(buffer, size, &ApplySystemImage, kSeqMapLoop);
}

bool RunPendingImageApply() {
    switch (g_pending.state) {
    case kPendingStepping:
        g_pending.state = g_pending.step(std::span<const uint8_t>(g_pending.image.get(), g_pending.size));
        return true;
    case kPendingDone:
        FreePendingImage();
        StartPlayTimeClock();
        SetMainSequence(g_pending.target);
        return false;
    case kPendingFailed:
        if (UpdateSystemMessage()) return true;
        FreePendingImage();
        if (g_services.resetToTitle != nullptr) g_services.resetToTitle();
        return false;
    default:
        return false;
    }
}

int GetPendingImageApplyState() { return g_pending.state; }

void DiscardPendingImageApply() { FreePendingImage(); }

void ApplySettingsPart(const uint8_t* buffer, uint32_t size) {
    if (buffer == nullptr || size < kSettingsPartRecord + sizeof(SystemProgress)) return;
    const uint8_t before = GetSystemProgress().language;
    ApplyProtagonistNames();
    SystemProgress part;
    std::memcpy(&part, buffer + kSettingsPartRecord, sizeof part);
    MergeSettings(GetSystemProgress(), part, 1);
    SwitchIfChineseVariant(before);
}

void ApplyBgmDataImage(std::span<const uint8_t> image) {
    const auto section = [image](int s) { return ReadImageSection(image, kBgmDataLayout, s); };
    BgmSettings& settings = GetBgmSettings();
    if (const auto records = section(kBgmRecords)) {
        const uint8_t* in = records->data();
        for (BgmSettingsRecord& r : settings.records) {
            // Field by field, in the record's order: the two texts, three values, the gap, the tag key and the
            // volume. A record equal to the one held is not written: unused records stay unbacked zero pages.
            BgmSettingsRecord loaded{};
            std::memcpy(loaded.path, in, sizeof loaded.path);
            std::memcpy(loaded.tag, in + 260, sizeof loaded.tag);
            for (int i = 0; i < 3; ++i) loaded.values[i] = LoadLe16(in + 772 + 2 * i);
            SetUserMusicTagKey(loaded, static_cast<int32_t>(LoadLe32(in + 780)));
            SetUserMusicVolume(loaded, static_cast<int32_t>(LoadLe32(in + 784)));
            if (std::memcmp(&r, &loaded, sizeof r) != 0) r = loaded;
            in += sizeof(BgmSettingsRecord);
        }
    }
    // The tables and the slot texts are mostly zero: pages that stay zero are left unwritten.
    if (const auto table = section(kBgmFirstTable)) CopySparingPages(settings.firstTable, table->data(), table->size());
    if (const auto table = section(kBgmSecondTable)) CopySparingPages(settings.secondTable, table->data(), table->size());
    for (int i = 0; i < 2; ++i) {
        if (const auto value = section(kBgmValue1 + i)) settings.values[i] = LoadLe32(value->data());
    }
    if (const auto count = section(kBgmValue3)) SetUserMusicCount(static_cast<int32_t>(LoadLe32(count->data())));
    BgmAssignmentSlots& slots = GetBgmAssignmentSlots();
    if (const auto files = section(kBgmSlotFiles)) CopySparingPages(slots.files, files->data(), sizeof slots.files);
    if (const auto tags = section(kBgmSlotTags)) CopySparingPages(slots.tags, tags->data(), sizeof slots.tags);
    if (const auto ids = section(kBgmSlotIds)) {
        for (int i = 0; i < kBgmAssignmentSlotCount; ++i) {
            slots.ids[i] = LoadLe16(ids->data() + 2 * static_cast<std::size_t>(i));
        }
    }
    if (image.size() >= kBgmHeaderKeptValue + 4) SetBgmDataKeptValue(LoadLe32(image.data() + kBgmHeaderKeptValue));
    // The image came from outside: the library's counts and texts made safe, every slot text terminated.
    AcceptUserMusicLibrary();
    for (int i = 0; i < kBgmAssignmentSlotCount; ++i) {
        for (char* last : {&slots.files[i][sizeof slots.files[i] - 1], &slots.tags[i][sizeof slots.tags[i] - 1]}) {
            if (*last != '\0') *last = '\0';
        }
    }
}

void SetImageApplyServices(const ImageApplyServices& services) { g_services = services; }
