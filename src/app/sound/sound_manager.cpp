// The sound manager's rings: posting operations, queries, and the ring stage of ExecuteCommands.
#include "app/sound/sound_manager.h"

#include "app/sound/se_cue_counts.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsKnownCode(int32_t code) { return code >= 0 && code < kSoundCommandCodeCount; }

// Indexes the table unchecked, so callers test IsKnownCode first; a command taken from a ring has
// already passed that test in PostCommand.
int RingOfCode(int32_t code) { return kSoundCommandTable[code].ring; }

bool IsVoiceChannel(int32_t channel) { return channel >= 0 && channel < kVoiceChannels; }

float BgmGainOfLevel(int32_t level) { return kBgmLevelGains[std::clamp(level, kSoundLevelMin, kSoundLevelMax)]; }

// The index is the level less one, whereas BgmGainOfLevel uses the level itself; each must stay
// matched to its own table.
float BgmSubGainOfLevel(int32_t subLevel) {
    return kBgmSubLevelGains[std::clamp(subLevel, kSoundLevelMin, kSoundLevelMax) - 1];
}

// Level 0 has no silent case here: it is clamped up to kSoundLevelMin, unlike level 0 of the BGM
// and the effects.
float VoiceGainOfLevel(int32_t level) {
    return kVoiceLevelGains[std::clamp(level, kSoundLevelMin, kSoundLevelMax) - 1];
}

// Adds one effect to a batch; a full batch or (unless allowed) a duplicate drops it.
void AddToBatch(SeBatch& batch, bool allowDuplicates, uint8_t bank, int16_t cue, int16_t pitch) {
    int free = -1;
    for (int i = 0; i < kSeBatchSlots; ++i) {
        if (batch.used[i] == 0) {
            // The free slot is only noted, because the whole batch is searched for a duplicate
            // before anything is written. The same cue at another pitch is not a duplicate.
            if (free < 0) free = i;
        } else if (!allowDuplicates && batch.bank[i] == bank && batch.cue[i] == cue && batch.pitch[i] == pitch) {
            return;
        }
    }
    if (free < 0) return;
    batch.used[free] = 1;
    batch.bank[free] = bank;
    batch.cue[free] = cue;
    batch.pitch[free] = pitch;
}

}  // namespace

float GetSeVolumeForLevel(int32_t level) {
    // Only exactly 0 is silent; a negative level is clamped and gets the gain of kSoundLevelMin.
    if (level == 0) return 0.0f;
    return kSeLevelGains[std::clamp(level, kSoundLevelMin, kSoundLevelMax)];
}

SoundManager& GetSoundManager() {
    // Never destroyed: it lives until the process ends.
    static SoundManager& manager = *new SoundManager();
    return manager;
}

// ---- Posting ----

int SoundManager::PostCommand(int32_t code, const SoundPayload& payload) {
    if (!IsKnownCode(code)) return -1;
    SoundCommandRing& ring = rings_[RingOfCode(code)];
    // Equal head and tail mean an empty ring, so kSoundRingCapacity must stay below
    // kSoundRingSlots or a full ring would read as empty. The command being carried out lives in
    // ring.current and takes up no slot.
    if (ring.Count() >= kSoundRingCapacity) return -1;
    SoundCommand& slot = ring.slots[ring.tail];
    slot.code = code;
    slot.payload = payload;
    ring.tail = (ring.tail + 1) % kSoundRingSlots;
    return 0;
}

int SoundManager::PostPlayBgm(const BgmPlayPayload& play) {
    // The cue is checked for file requests too, where it is the fallback, so a good path with a
    // bad fallback cue is refused.
    if (play.cue < 0 || play.cue >= bgmCueCount_) return -1;
    SoundPayload payload{};
    payload.bgmPlay = play;
    return PostCommand(kSoundPlayBgm, payload);
}

int SoundManager::PlayBgm(int32_t cue, int32_t startPaused, int32_t startMs) {
    return PostPlayBgm({0, cue, startPaused, startMs, bgmSheet_, nullptr});
}

int SoundManager::PlayBgmFile(const char* path, int32_t fallbackCue, int32_t startMs, int32_t startPaused) {
    // A path needs room for its terminator, so a length equal to the capacity is already too long.
    if (path == nullptr || ::strnlen(path, kSoundPathCapacity) >= static_cast<std::size_t>(kSoundPathCapacity)) {
        return -1;
    }
    // Only the pointer is queued. The caller's string must stay alive until the command is handed
    // over and RunBgmChannel copies it, which may be several frames later if the ring is busy.
    return PostPlayBgm({1, fallbackCue, startPaused, startMs, bgmSheet_, path});
}

// Blocks until the whole ring has drained, including commands queued ahead of the caller's own.
// The loop does nothing but pump, so it relies on PumpFileLoadOnce to get the rings run.
void SoundManager::PumpUntilRingIdle(int ring) {
    if (initialized_ == 0) return;  // nothing would ever run the ring
    while (CountPendingInRing(ring) != 0) PumpFileLoadOnce();
}

// Returns when the play command is done, which means the player has left preparing, not that the
// tune has ended. If the post is refused there is nothing to wait for.
int SoundManager::PlayBgmAndWait(int32_t cue, int32_t startPaused, int32_t startMs) {
    const int posted = PlayBgm(cue, startPaused, startMs);
    if (posted == 0) PumpUntilRingIdle(kSoundRingBgm);
    return posted;
}

int SoundManager::PlayBgmFileAndWait(const char* path, int32_t fallbackCue, int32_t startMs, int32_t startPaused) {
    const int posted = PlayBgmFile(path, fallbackCue, startMs, startPaused);
    if (posted == 0) PumpUntilRingIdle(kSoundRingBgm);
    return posted;
}

int SoundManager::StopBgm(int32_t fadeIndex) {
    if (fadeIndex < 0 || fadeIndex >= kBgmFadeCount) return -1;
    SoundPayload payload{};
    payload.bgmStop.fadeIndex = fadeIndex;
    return PostCommand(kSoundStopBgm, payload);
}

int SoundManager::ResumeBgm() { return PostCommand(kSoundResumeBgm, SoundPayload{}); }

int SoundManager::SetBgmVolumeLevel(int32_t level) {
    SoundPayload payload{};
    if (level == 0) {
        // The stored level stays within the clamped range even when muted, so it remains a valid
        // level for SetBgmSubLevel, which posts gains computed from it rather than zeros.
        bgmLevel_ = kSoundLevelMin;
        payload.bgmGains = {0.0f, 0.0f};
    } else {
        bgmLevel_ = std::clamp(level, kSoundLevelMin, kSoundLevelMax);
        payload.bgmGains = {BgmGainOfLevel(bgmLevel_), BgmSubGainOfLevel(bgmSubLevel_)};
    }
    return PostCommand(kSoundSetBgmGains, payload);
}

int SoundManager::SetBgmSubLevel(int32_t subLevel) {
    bgmSubLevel_ = std::clamp(subLevel, kSoundLevelMin, kSoundLevelMax);
    SoundPayload payload{};
    // Both gains go out together because one command replaces both in the player, so the main
    // level has to be sent again with the new sub-level.
    payload.bgmGains = {BgmGainOfLevel(bgmLevel_), BgmSubGainOfLevel(bgmSubLevel_)};
    return PostCommand(kSoundSetBgmGains, payload);
}

// Keeps effects in order with the other SE commands. A batch already waits in the ring, and an
// effect added to it after a bank load was posted would play before that load. Closing it makes
// the next effect open a new batch behind the load: PlaySe, LoadSeBank, PlaySe gives two batches,
// one on each side.
void SoundManager::CloseOpenBatches() {
    for (SeBatch& batch : batches_) {
        if (batch.state == SeBatch::kOpen) batch.state = SeBatch::kClosed;
    }
}

int SoundManager::LoadSeBank(int32_t group, int32_t bank, int32_t entry) {
    SoundPayload payload{};
    payload.seBank = {group, bank, entry};
    const int posted = PostCommand(kSoundLoadSeBank, payload);
    // Batches are closed only if the command was really queued; after a refused post there is
    // nothing to keep in order, and the open batch can go on filling.
    if (posted == 0) CloseOpenBatches();
    return posted;
}

int SoundManager::LoadSeBankAndWait(int32_t bank, int32_t entry) {
    const int posted = LoadSeBank(0, bank, entry);
    if (posted == 0) PumpUntilRingIdle(kSoundRingSe);
    return posted;
}

void SoundManager::LoadDefaultSeBankAndWait() { LoadSeBankAndWait(0, kDefaultSeBankEntry); }

// Joins the open batch if there is one, so effects requested together share one ring slot and one
// SE command. Otherwise it opens a batch and posts it at once, to be filled until it is played or
// closed. A result of 0 does not promise a sound: AddToBatch may have dropped the effect as a
// duplicate or for lack of room.
int SoundManager::QueueSeBatch(bool allowDuplicates, int32_t bank, int32_t cue, int32_t pitch) {
    // Values that do not fit the batch's fields become numbers that no bank or cue has, so the effect is skipped.
    const auto storedBank = static_cast<uint8_t>(bank >= 0 && bank < kSeBanksPerGroup ? bank : 0xFF);
    // Without the range test the narrowing could hit a real cue: 70000 would become 4464.
    const auto storedCue = static_cast<int16_t>(cue >= 0 && cue <= INT16_MAX ? cue : -1);
    const auto storedPitch = static_cast<int16_t>(std::clamp(pitch, kSePitchMin, kSePitchMax));
    for (SeBatch& batch : batches_) {
        if (batch.state == SeBatch::kOpen) {
            AddToBatch(batch, allowDuplicates, storedBank, storedCue, storedPitch);
            return 0;
        }
    }
    // Checked before a batch is claimed, so that the PostCommand below cannot fail on a full ring.
    // A batch marked open but not queued would collect effects that are never played, and would
    // never be freed.
    if (rings_[kSoundRingSe].Count() >= kSoundRingCapacity) return -1;
    for (SeBatch& batch : batches_) {
        if (batch.state != SeBatch::kFree) continue;
        batch = SeBatch{};
        AddToBatch(batch, allowDuplicates, storedBank, storedCue, storedPitch);
        batch.state = SeBatch::kOpen;
        SoundPayload payload{};
        payload.seBatch.batch = &batch;
        PostCommand(kSoundPlaySeBatch, payload);
        return 0;
    }
    return -1;
}

int SoundManager::PlaySe(int32_t cue, int32_t pitch) { return QueueSeBatch(false, 0, cue, pitch); }

int SoundManager::PlaySeInBank(int32_t bank, int32_t cue, int32_t pitch) {
    return QueueSeBatch(false, bank, cue, pitch);
}

int SoundManager::PlaySeRepeatable(int32_t bank, int32_t cue, int32_t pitch) {
    return QueueSeBatch(true, bank, cue, pitch);
}

int SoundManager::StopAllSe() {
    const int posted = PostCommand(kSoundStopAllSe, SoundPayload{});
    // An effect requested after the stop must not join a batch queued ahead of it, or it would be
    // played first and then cut off.
    if (posted == 0) CloseOpenBatches();
    return posted;
}

int SoundManager::SetSeVolumeLevel(int32_t level) {
    SoundPayload payload{};
    payload.gain.gain = GetSeVolumeForLevel(level);
    const int posted = PostCommand(kSoundSetSeGain, payload);
    // Closed for the same reason: later effects have to be queued behind the new gain.
    if (posted == 0) CloseOpenBatches();
    return posted;
}

int SoundManager::PlayVoice(int32_t voice, int32_t channel, int32_t startPaused) {
    if (!IsVoiceChannel(channel)) return -1;
    // An unknown voice becomes voice 0, while an unknown channel is refused outright, since there
    // is no player to fall back on.
    if (voice < 0 || voice >= voiceCount_) voice = 0;
    SoundPayload payload{};
    // RunRingStage and CountPendingVoiceCommands read this command's channel through
    // payload.voice.channel, so the channel has to stay the first field and the two payload
    // layouts must overlap there.
    payload.voicePlay = {channel,    voice,       kVoiceFormatCode, kVoiceChannelCount, kVoiceSamplingRate,
                         startPaused, kVoiceArchiveFile};
    return PostCommand(kSoundPlayVoice, payload);
}

int SoundManager::StopVoice(int32_t channel) {
    if (!IsVoiceChannel(channel)) return -1;
    SoundPayload payload{};
    payload.voice.channel = channel;
    return PostCommand(kSoundStopVoice, payload);
}

int SoundManager::ResumeVoice(int32_t channel) {
    if (!IsVoiceChannel(channel)) return -1;
    SoundPayload payload{};
    payload.voice.channel = channel;
    return PostCommand(kSoundResumeVoice, payload);
}

int SoundManager::SetVoiceVolumeLevel(int32_t level) {
    SoundPayload payload{};
    payload.gain.gain = VoiceGainOfLevel(level);
    return PostCommand(kSoundSetVoiceGain, payload);
}

// ---- Queries ----

int SoundManager::CountPendingCommands(int32_t code) const {
    if (!IsKnownCode(code)) return 0;
    const SoundCommandRing& ring = rings_[RingOfCode(code)];
    int count = 0;
    for (int i = ring.head; i != ring.tail; i = (i + 1) % kSoundRingSlots) {
        if (ring.slots[i].code == code) ++count;
    }
    if (ring.busy != 0 && ring.current.code == code) ++count;
    return count;
}

int SoundManager::CountPendingInRing(int ring) const {
    if (ring < 0 || ring >= kSoundRingCount) return 0;
    return rings_[ring].Count() + (rings_[ring].busy != 0 ? 1 : 0);
}

int SoundManager::CountPendingVoiceCommands(int32_t code, int32_t channel) const {
    if (!IsKnownCode(code) || RingOfCode(code) != kSoundRingVoice) return 0;
    const SoundCommandRing& ring = rings_[kSoundRingVoice];
    // Codes 9 to 12 name a channel; only commands for `channel` count.
    const auto counts = [&](const SoundCommand& c) {
        if (c.code != code) return false;
        return kSoundCommandTable[code].perPlayer == 0 || c.payload.voice.channel == channel;
    };
    int count = 0;
    for (int i = ring.head; i != ring.tail; i = (i + 1) % kSoundRingSlots) {
        if (counts(ring.slots[i])) ++count;
    }
    if (ring.busy != 0 && counts(ring.current)) ++count;
    return count;
}

// A play command still pending counts as not stopped, which covers the frames between the request
// and the player's first change of status. The status itself is as old as the last
// ExecuteCommands.
int SoundManager::IsBgmStopped() const {
    const bool sounding = bgm_.status == kSoundStatusPreparing || bgm_.status == kSoundStatusPlaying;
    return sounding || CountPendingCommands(kSoundPlayBgm) != 0 ? 0 : 1;
}

int SoundManager::IsBgmPlaying() const { return bgm_.status == kSoundStatusPlaying ? 1 : 0; }

int SoundManager::IsBgmPlayIdle() const { return CountPendingCommands(kSoundPlayBgm) == 0 ? 1 : 0; }

// Covers pending bank loads, pending BGM plays, and voices pending or sounding. A BGM that is
// already playing or an effect that still sounds does not keep this from returning 1.
int SoundManager::IsSoundIdle() const {
    if (CountPendingCommands(kSoundLoadSeBank) != 0 || CountPendingCommands(kSoundPlayBgm) != 0) return 0;
    for (int channel = 0; channel < kVoiceChannels; ++channel) {
        const int32_t status = voices_[channel].status;
        if (CountPendingVoiceCommands(kSoundPlayVoice, channel) != 0 || status == kSoundStatusPreparing ||
            status == kSoundStatusPlaying) {
            return 0;
        }
    }
    return 1;
}

int SoundManager::IsSeBankLoadIdle() const { return CountPendingCommands(kSoundLoadSeBank) == 0 ? 1 : 0; }

int SoundManager::IsVoicePlaying(int32_t channel) const {
    if (!IsVoiceChannel(channel)) return 0;
    const int32_t status = voices_[channel].status;
    return IsVoicePlayPending(channel) != 0 || status == kSoundStatusPreparing || status == kSoundStatusPlaying ? 1
                                                                                                                 : 0;
}

// Names channels 0 and 1 directly, so it has to be extended if kVoiceChannels grows.
int SoundManager::IsAnyVoicePlaying() const { return IsVoicePlaying(0) != 0 || IsVoicePlaying(1) != 0 ? 1 : 0; }

int SoundManager::IsVoicePlayPending(int32_t channel) const {
    if (!IsVoiceChannel(channel)) return 0;
    return CountPendingVoiceCommands(kSoundPlayVoice, channel) != 0 ? 1 : 0;
}

// ---- Rings ----

void SoundManager::ExecuteCommands() {
    if (initialized_ == 0) return;
    for (int ring = 0; ring < kSoundRingCount; ++ring) RunRing(ring);

    bgm_.status = bgmPlayer_->GetStatus();
    // The rings have already run, so a newly handed command makes the channel busy and takes
    // precedence over the retry.
    if (bgm_.status == kSoundStatusError && bgm_.IsIdle() && bgm_.hasLastPlay != 0) {
        // A failed BGM is requested again, from the saved command and its own copy of the path.
        SoundCommand retry;
        retry.code = kSoundPlayBgm;
        retry.payload = bgm_.lastPlay;
        if (retry.payload.bgmPlay.sourceKind == 1) retry.payload.bgmPlay.path = bgm_.lastPlayPath;
        HandTo(bgm_, retry);
    }
    if (!bgm_.IsIdle()) RunBgmChannel();
    // pending marks a command's first frame only. Left set, the channel would repeat its opening
    // step and never reach the later sub-states.
    bgm_.pending = 0;

    se_.status = plat::audio::ExPlayer_GetStatus(sePlayer_);
    if (!se_.IsIdle()) RunSeChannel();
    se_.pending = 0;

    for (SeBatch& batch : batches_) {
        // Open and closed batches are left alone because queued commands still point at them.
        if (batch.state == SeBatch::kPlayed) batch.state = SeBatch::kFree;
    }

    for (VoiceChannel& voice : voices_) {
        voice.status = plat::audio::ExPlayer_GetStatus(voice.player);
        if (!voice.IsIdle()) RunVoiceChannel(voice);
        voice.pending = 0;
    }
}

void SoundManager::RunRing(int index) {
    SoundCommandRing& ring = rings_[index];
    for (;;) {
        if (ring.busy == 0) {
            // A paused intake blocks only new commands; one already in progress still runs to its
            // end below.
            if (ring.Count() == 0 || intakePaused_ != 0) return;
            // Copied out because moving the head frees the slot for PostCommand to overwrite.
            ring.current = ring.slots[ring.head];
            ring.head = (ring.head + 1) % kSoundRingSlots;
            ring.busy = 1;
            ring.handed = 0;
        }
        if (!RunRingStage(ring)) return;
        ring.busy = 0;
        // A chaining command lets the next one start in the same call. After any other, the next
        // command waits for the following frame.
        if (kSoundCommandTable[ring.current.code].chains == 0 || ring.Count() == 0) return;
    }
}

// Starts a command from a clean state. The channel must be idle, as whatever it was carrying out
// is overwritten; both callers check this.
void SoundManager::HandTo(SoundChannel& channel, const SoundCommand& command) {
    channel.pending = 1;
    channel.code = command.code;
    channel.payload = command.payload;
    channel.subState = 0;
    channel.lastFinished = -1;
}

// Tells whether the requested tune is already sounding, in which case RunRingStage drops the
// request and the tune plays on without a restart. A file request whose file failed to open and
// fell back to its cue is still compared by path.
bool SoundManager::IsSameBgmRequest(const BgmPlayPayload& play) const {
    if (bgm_.status != kSoundStatusPlaying || bgm_.paused != 0) return false;
    if (play.sourceKind == 0) return bgm_.isCue != 0 && bgm_.cueId == play.cue;
    return bgm_.isCue == 0 && bgm_.pathPointer != nullptr && play.path != nullptr &&
           std::strncmp(bgm_.path, play.path, kSoundPathCapacity) == 0;
}

// Returns true when the ring may let go of the command: it was dropped, or it was handed over and
// its channels are idle again. False keeps it current for the next frame.
bool SoundManager::RunRingStage(SoundCommandRing& ring) {
    const SoundCommand& command = ring.current;
    // The channels the command goes to.
    SoundChannel* targets[kVoiceChannels] = {};
    int count = 0;
    switch (kSoundCommandTable[command.code].ring) {
        case kSoundRingBgm: targets[count++] = &bgm_; break;
        case kSoundRingSe: targets[count++] = &se_; break;
        default:
            if (kSoundCommandTable[command.code].perPlayer == 0) {
                for (VoiceChannel& voice : voices_) targets[count++] = &voice;
            } else if (IsVoiceChannel(command.payload.voice.channel)) {
                targets[count++] = &voices_[command.payload.voice.channel];
            } else {
                return true;  // no such channel: dropped
            }
            break;
    }
    // A command for all voices waits until every voice channel is idle and is then handed to all
    // of them in the same pass, so one busy voice delays it for the others.
    const bool idle = std::all_of(targets, targets + count, [](const SoundChannel* c) { return c->IsIdle(); });
    if (ring.handed != 0) return idle;
    // Not handed yet: it goes over as soon as its channels are idle (a BGM re-request may hold the BGM channel).
    if (!idle) return false;
    if (command.code == kSoundPlayBgm && IsSameBgmRequest(command.payload.bgmPlay)) return true;
    for (int i = 0; i < count; ++i) HandTo(*targets[i], command);
    ring.handed = 1;
    // Still false after the handover, because the channels have yet to carry the command out.
    return false;
}
