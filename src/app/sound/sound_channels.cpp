// The sound manager's channels: the state machines that carry out one command each, one step a frame.
#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "app/sound/se_cue_counts.h"
#include "app/sound/sound_manager.h"
#include "base/strings.h"

#include <cstring>

using namespace plat::audio;

namespace {

// Main-sequence states (the demo battle) in which a BGM that starts is not entered in the unlock set.
bool RecordsBgmUnlocks() {
    const MainSeq state = GetMainSequence();
    return state != kSeqDemoBattleRequest && state != kSeqDemoBattleStart && state != kSeqDemoBattle &&
           state != kSeqDemoBattleEnding;
}

// The order of the checks guards the array reads: the group is bounded before it indexes
// kSeGroupBankCounts, and the entry before it indexes kSeCueCounts. An entry in range can still
// fail, because a count of 0 means it holds no cue sheet: entry 39 passes with 20 cues, entry 40
// is refused.
bool IsValidSeBankRequest(const SeBankPayload& request) {
    if (request.group < 0 || request.group >= kSeBankGroupCount) return false;
    if (request.bank < 0 || request.bank >= kSeGroupBankCounts[request.group]) return false;
    if (request.entry < 0 || request.entry >= kSeArchiveEntryCount) return false;
    return kSeCueCounts[static_cast<std::size_t>(request.entry)] != 0;
}

// Start of a bank load or voice play: a player that still sounds is stopped first (sub-state 1), else the load
// can begin (sub-state 2).
void StopPlayerBeforeLoad(SoundChannel& c, Player* player) {
    // A player that has played to its end counts as stopped here, so the load can begin on the
    // next frame without a stop.
    if (c.status != kSoundStatusStopped && c.status != kSoundStatusPlayEnd) {
        ExPlayer_Stop(player);
        c.subState = 1;
    } else {
        c.subState = 2;
    }
}

}  // namespace

// Frees the channel, which RunRingStage notices on its next pass. The code must be saved in
// lastFinished before it is overwritten with -1. A command that never gets here keeps its ring
// waiting.
void SoundManager::Finish(SoundChannel& channel) {
    channel.subState = 0;
    channel.lastFinished = channel.code;
    channel.code = -1;
}

// Carries out a stop over several frames. On the first one a player already stopped finishes at
// once, without calling stop; otherwise stop is called and the channel stays busy. Later frames
// wait for the stopped status, so the next command in the ring waits too. An error also ends the
// wait, or a failed player would block the ring.
template <typename Stop>
void SoundManager::RunStopStage(SoundChannel& channel, Stop&& stop) {
    if (channel.pending != 0) {
        if (channel.status == kSoundStatusStopped) {
            Finish(channel);
            return;
        }
        stop();
        channel.subState = 1;
    } else if (channel.status == kSoundStatusStopped || channel.status == kSoundStatusError) {
        Finish(channel);
    }
}

void SoundManager::WaitForStoppedPlayer(SoundChannel& channel) {
    if (channel.status == kSoundStatusStopped) channel.subState = 2;
    if (channel.status == kSoundStatusError) Finish(channel);  // nothing plays
}

// ---- BGM ----

void SoundManager::StartBgmPlayback(const BgmPlayPayload& play) {
    BgmPlayer& player = *bgmPlayer_;
    // Kept for IsSameBgmRequest: a tune held in pause does not count as already playing, so asking
    // for it again starts it anew.
    bgm_.paused = play.startPaused == 1 ? 1 : 0;
    if (play.sourceKind == 1) {
        // This is the channel's own copy of the path, since the poster's string may be gone after
        // the frames spent stopping the old tune. A file that opens returns before UnlockBgm, so
        // only cues, fallback cues included, enter the unlock set.
        if (bgm_.pathPointer != nullptr && player.PlayFile(bgm_.pathPointer) == 0) {
            player.Pause(bgm_.paused);
            player.Start();
            return;
        }
        // The file cannot be opened: the fallback cue plays instead.
        player.SetCue(play.sheet, play.cue, play.startMs);
        player.Pause(0);
    } else {
        player.SetCue(play.sheet, play.cue, play.startMs);
    }
    if (RecordsBgmUnlocks()) UnlockBgm(play.cue);
    player.Pause(bgm_.paused);
    player.Start();
}

void SoundManager::RunBgmChannel() {
    BgmChannel& c = bgm_;
    BgmPlayer& player = *bgmPlayer_;
    switch (c.code) {
        // The first frame saves the request and stops the old tune if needed; sub-state 1 waits
        // for that stop, 2 starts the new tune, and 3 waits until the player has left preparing.
        case kSoundPlayBgm: {
            const BgmPlayPayload& play = c.payload.bgmPlay;
            if (c.pending != 0) {
                c.isCue = play.sourceKind == 0 ? 1 : 0;
                c.cueId = play.cue;
                // play.path must not point at c.path, which is cleared here before play.path is
                // read. That is why a retry from ExecuteCommands passes lastPlayPath, a separate
                // buffer.
                c.path[0] = '\0';
                c.pathPointer = nullptr;
                // A path that does not fit is not cut short (that would name another file): the file cannot be
                // opened, and the fallback cue plays.
                if (play.sourceKind == 1 && play.path != nullptr) {
                    if (FormatString(c.path, "%s", play.path) >= 0) {
                        c.pathPointer = c.path;
                    } else {
                        c.path[0] = '\0';
                    }
                }
                c.hasLastPlay = 1;
                c.lastPlay = c.payload;
                std::memcpy(c.lastPlayPath, c.path, sizeof c.lastPlayPath);
                c.lastPlay.bgmPlay.path = play.sourceKind == 1 ? c.lastPlayPath : nullptr;
                // A tune that has played to its end is stopped as well, unlike in
                // StopPlayerBeforeLoad. The fade time is set first because an earlier stop command
                // may have left its own in the player.
                if (c.status != kSoundStatusStopped) {
                    player.SetFadeOutTime(-1);
                    player.Stop();
                    c.subState = 1;
                } else {
                    c.subState = 2;
                }
                return;
            }
            if (c.subState == 1) {
                WaitForStoppedPlayer(c);
            } else if (c.subState == 2) {
                StartBgmPlayback(play);
                c.subState = 3;
            } else if (c.status != kSoundStatusPreparing) {
                Finish(c);
            }
            return;
        }
        case kSoundStopBgm:
            RunStopStage(c, [&] {
                const int32_t fade = c.payload.bgmStop.fadeIndex;
                // StopBgm refuses a bad index, but a payload posted directly may hold one; it gets
                // fade 0 instead of a read outside the table.
                player.SetFadeOutTime(kBgmFadeOutMs[fade >= 0 && fade < kBgmFadeCount ? fade : 0]);
                player.Stop();
            });
            return;
        case kSoundPauseBgm:
        case kSoundResumeBgm:
            c.paused = c.code == kSoundPauseBgm ? 1 : 0;
            player.Pause(c.paused);
            Finish(c);
            return;
        case kSoundSetBgmGains:
            player.SetGains(c.payload.bgmGains.cueGain, c.payload.bgmGains.fileGain);
            player.ApplyParameters();
            Finish(c);
            return;
        default: Finish(c); return;
    }
}

// ---- SE ----

void SoundManager::EmptySeBank(SeBank& bank) {
    // The sheet was built on bank.memory, so it is released before a new load writes there. The
    // memory and capacity stay with the bank for that load.
    if (bank.loaded != 0) ExAcb_Release(bank.sheet);
    bank.sheet = nullptr;
    bank.loaded = 0;
    bank.entry = -1;
    bank.cueCount = 0;
}

void SoundManager::LoadSeBankStage() {
    SeChannel& c = se_;
    const SeBankPayload& request = c.payload.seBank;
    if (c.pending != 0) {
        // A refused request ends before the player is stopped, so sounding effects and loaded
        // banks are left alone. The later sub-states index with the request unchecked and rely on
        // this test.
        if (!IsValidSeBankRequest(request) || c.bankMemory == nullptr) {
            Finish(c);
            return;
        }
        StopPlayerBeforeLoad(c, sePlayer_);
        return;
    }
    SeBank& bank = c.banks[request.group][request.bank];
    switch (c.subState) {
        case 1: WaitForStoppedPlayer(c); return;
        case 2:
            if (CountFreeSoundSlots() == 0) return;
            // The banks of only one group are kept. With group 0 current, a request for its bank 1
            // empties that bank alone, while a request for group 1 empties the banks of all
            // groups.
            if (request.group == c.group) {
                EmptySeBank(bank);
            } else {
                c.group = request.group;
                for (auto& group : c.banks) {
                    for (SeBank& each : group) EmptySeBank(each);
                }
            }
            bank.entry = request.entry;
            bank.cueCount = kSeCueCounts[static_cast<std::size_t>(request.entry)];
            // The bank's own capacity bounds the load: an entry larger than the bank is refused by the file layer
            // instead of running over into the next bank.
            if (StartSoundLoadByIndex(c.archivePath, request.entry, &c.load, kLoadMemoryCaller,
                                      std::span<uint8_t>(bank.memory, bank.capacity)) != 0) {
                // The sub-state stays 2, so the start is tried again next frame; emptying the
                // already empty bank once more changes nothing.
                return;
            }
            c.subState = 3;
            return;
        default:
            if (c.load.IsPending() != 0) return;
            // bank.sheet is still null from EmptySeBank, so a size over the capacity ends like a
            // refused sheet.
            if (c.load.size <= bank.capacity) bank.sheet = ExAcb_LoadAcbData(bank.memory, c.load.size, nullptr);
            // A cue sheet the kit refuses leaves the bank empty; its effects are skipped.
            if (bank.sheet != nullptr) {
                bank.loaded = 1;
            } else {
                bank.entry = -1;
                bank.cueCount = 0;
            }
            Finish(c);
            return;
    }
}

void SoundManager::PlaySeBatch(SeBatch* batch) {
    if (batch == nullptr) return;
    const int group = se_.group;
    for (int i = 0; i < kSeBatchSlots; ++i) {
        // An effect that cannot play is skipped alone and the rest still sound. The 0xFF bank and
        // -1 cue that QueueSeBatch stores are caught by the tests below.
        if (batch->used[i] == 0 || group < 0) continue;
        const int b = batch->bank[i];
        if (b >= kSeGroupBankCounts[group]) continue;
        const SeBank& bank = se_.banks[group][b];
        const int32_t cue = batch->cue[i];
        if (bank.entry < 0 || cue < 0 || cue >= bank.cueCount || bank.loaded == 0) continue;
        ExPlayer_SetCueIndex(sePlayer_, bank.sheet, cue);
        // A stored pitch of 2 reaches the player as 200.0f. It is set before each start because
        // all effects share one player, and the previous pitch would otherwise carry over.
        ExPlayer_SetPitch(sePlayer_, static_cast<float>(batch->pitch[i]) * 100.0f);
        ExPlayer_Start(sePlayer_);
    }
    // Set even if every effect was skipped, since ExecuteCommands frees a batch only from this
    // state.
    batch->state = SeBatch::kPlayed;
}

void SoundManager::RunSeChannel() {
    SeChannel& c = se_;
    switch (c.code) {
        case kSoundLoadSeBank: LoadSeBankStage(); return;
        case kSoundPlaySeBatch: PlaySeBatch(c.payload.seBatch.batch); break;
        case kSoundStopAllSe: ExPlayer_Stop(sePlayer_); break;
        case kSoundSetSeGain: ExPlayer_SetVolume(sePlayer_, c.payload.gain.gain); break;
        default: break;
    }
    Finish(c);
}

// ---- Voices ----

void SoundManager::RunVoiceChannel(VoiceChannel& c) {
    // Each channel owns one bit of voiceLoadingMask_: channel 0 has 1, channel 1 has 2.
    const uint32_t bit = 1u << c.number;
    switch (c.code) {
        case kSoundPlayVoice: {
            const VoicePlayPayload& play = c.payload.voicePlay;
            if (c.pending != 0) {
                voiceLoadingMask_ &= ~bit;
                // A posted payload may name any number; outside the voices it plays voice 0, as PlayVoice does.
                c.lastVoice = play.voice >= 0 && play.voice < voiceCount_ ? play.voice : 0;
                if (c.buffer == nullptr || play.archive == nullptr) {
                    Finish(c);
                    return;
                }
                // The player is given c.buffer itself, so the old voice must be stopped before the
                // new load writes into it.
                StopPlayerBeforeLoad(c, c.player);
                return;
            }
            switch (c.subState) {
                case 1: WaitForStoppedPlayer(c); return;
                case 2:
                    // One voice loads at a time.
                    if (CountFreeSoundSlots() == 0 || voiceLoadingMask_ != 0) return;
                    // The buffer bounds the load: a larger voice entry is refused by the file layer.
                    if (StartSoundLoadByIndex(play.archive, c.lastVoice + 1, &c.load, kLoadMemoryCaller,
                                              std::span<uint8_t>(c.buffer, kVoiceBufferSize)) != 0) {
                        return;
                    }
                    voiceLoadingMask_ |= bit;
                    c.subState = 3;
                    return;
                case 3:
                    if (c.load.IsPending() != 0) return;
                    // Cleared before the size test, so a voice that is too large does not keep the
                    // other channel from loading.
                    voiceLoadingMask_ &= ~bit;
                    if (c.load.size > kVoiceBufferSize) {
                        Finish(c);
                        return;
                    }
                    ExPlayer_Pause(c.player, play.startPaused == 1);
                    ExPlayer_SetData(c.player, c.buffer, c.load.size);
                    ExPlayer_SetFormat(c.player, play.format);
                    ExPlayer_SetNumChannels(c.player, play.channels);
                    ExPlayer_SetSamplingRate(c.player, play.samplingRate);
                    ExPlayer_Start(c.player);
                    c.subState = 4;
                    return;
                default:
                    // The command ends once the voice has left preparing, not when it has played
                    // out, so a stop or pause can reach the channel while it sounds.
                    if (c.status != kSoundStatusPreparing) Finish(c);
                    return;
            }
        }
        case kSoundStopVoice: RunStopStage(c, [&] { ExPlayer_Stop(c.player); }); return;
        case kSoundPauseVoice:
        case kSoundResumeVoice: ExPlayer_Pause(c.player, c.code == kSoundPauseVoice); break;
        case kSoundSetVoiceGain: ExPlayer_SetVolume(c.player, c.payload.gain.gain); break;
        default: break;
    }
    Finish(c);
}
