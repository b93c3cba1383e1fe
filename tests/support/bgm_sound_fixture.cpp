/*
 * Starts the sound manager on generated BGM data and reads its BGM ring without consuming it, so a
 * test can see which plays were queued. BgmOnCues depends on order: data files, data folder, sound
 * start with bank loading, then the table.
 */
#include "support/bgm_sound_fixture.h"

#include "contentkit/archive_writer.h"
#include "contentkit/sound_content.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "support/bgm_table_fixture.h"

namespace testsupport {

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    contentkit::WriteBinaryFile(path, bytes, error);
}

}  // namespace

void WriteBgmSoundData(const std::string& dataDir, int cues) {
    WriteBytes(dataDir + "/" + contentkit::kSoundAcfPath, contentkit::BuildSoundAcf());
    const contentkit::BgmBank bank = contentkit::BuildBgmBank(cues, 0.05, 1);
    // Both path pairs receive the same bank, so they offer the same cues.
    for (int i = 0; i < 2; ++i) {
        WriteBytes(dataDir + "/" + contentkit::kBgmSheetPaths[i], bank.sheet);
        WriteBytes(dataDir + "/" + contentkit::kBgmBankPaths[i], bank.waves);
    }
}

void StartSoundWithoutDevice() {
    plat::audio::InitConfig config;
    config.openDevice = false;
    config.decodeThread = false;
    InitSound(config);
    LoadBgmBank();
}

std::vector<QueuedBgmPlay> QueuedBgmPlays(int* gains) {
    const SoundCommandRing& ring = GetSoundManager().Ring(kSoundRingBgm);
    std::vector<QueuedBgmPlay> plays;
    if (gains != nullptr) *gains = 0;
    // Walks from head to tail without moving either. With 8 slots, head 6 and tail 1, it visits 6,
    // 7 and 0; equal ends mean an empty ring.
    for (int i = ring.head; i != ring.tail; i = (i + 1) % kSoundRingSlots) {
        const SoundCommand& command = ring.slots[i];
        if (command.code == kSoundSetBgmGains && gains != nullptr) ++*gains;
        if (command.code != kSoundPlayBgm) continue;
        const BgmPlayPayload& play = command.payload.bgmPlay;
        // A null path becomes "", which QueuedCues takes as the mark of a table cue.
        plays.push_back({play.sourceKind, play.cue, play.startPaused, play.startMs,
                         play.path != nullptr ? play.path : ""});
    }
    return plays;
}

BgmOnCues::BgmOnCues(int cues) {
    WriteBgmSoundData(dir_.Path(), cues);
    // Optional so that the folder is opened here, after the files are written, and not before the
    // constructor body.
    data_.emplace(dir_.Path());
    StartSoundWithoutDevice();
    UseDemoBgmTable();
    ResetBgmSettings();
}

// Members are destroyed after this body, so sound shuts down while its data folder still exists.
BgmOnCues::~BgmOnCues() {
    ClearBgmTable();
    ShutdownSound();
}

std::vector<int32_t> BgmOnCues::QueuedCues() {
    std::vector<int32_t> cues;
    for (const QueuedBgmPlay& play : QueuedBgmPlays()) {
        if (play.path.empty()) cues.push_back(play.cue);
    }
    return cues;
}

}  // namespace testsupport
