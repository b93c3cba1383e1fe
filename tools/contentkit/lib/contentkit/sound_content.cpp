/*
 * Synthesizes the demo's sound from formulas and packs it for the game's audio layer. Small
 * generators turn a piece, effect or voice number into a clip, and the builders encode the clips
 * and attach cues that refer to waves by position. Effects travel inside their cue sheet, while
 * BGM waves go to a separate bank that the sheet's cues stream from. The loose files are written
 * here; effect and voice entries are returned for an archive writer to pack.
 */
#include "contentkit/sound_content.h"

#include "contentkit/acf_writer.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/sound_bytes.h"
#include "contentkit/wave_bank_writer.h"
#include "contentkit/wave_writer.h"
#include "platform/os/paths.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace contentkit {

namespace {

constexpr int32_t kContentRate = 48000;

// A looping piece: an arpeggio over a root note, on a soft pad, with a whole number of beats.
PcmClip MakeLoop(int index, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kContentRate);
    PcmClip clip;
    clip.rate = kContentRate;
    clip.channels = 2;
    clip.samples.assign(frames * 2, 0.0f);
    // The index picks a semitone above 110 Hz and wraps after an octave, so pieces 0 to 11 have
    // different roots.
    const double root = 110.0 * std::pow(2.0, (index % 12) / 12.0);
    const double steps[4] = {1.0, 1.25, 1.5, 2.0};
    // Sixteen beats a piece: 4 seconds are 192000 frames, so a beat is 12000 frames or a quarter
    // second. The clip needs at least 16 frames, as `beat` is a divisor below.
    const std::size_t beat = frames / 16;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kContentRate;
        const std::size_t b = i / beat;
        const double note = root * 2.0 * steps[b % 4];
        const double within = static_cast<double>(i % beat) / static_cast<double>(beat);
        // The decay restarts on every beat and falls to about 0.0025 at its end, so the change of
        // note is hardly heard.
        const double pluck = std::exp(-6.0 * within) * std::sin(2.0 * std::numbers::pi * note * t);
        const double pad = std::sin(2.0 * std::numbers::pi * root * t) + 0.5 * std::sin(2.0 * std::numbers::pi * root * 1.5 * t);
        // The weights bound the peaks at 0.43 left and 0.39 right (the pad reaches at most 1.5),
        // well inside full scale; their difference gives the stereo width.
        clip.samples[2 * i] = static_cast<float>(0.25 * pluck + 0.12 * pad);
        clip.samples[2 * i + 1] = static_cast<float>(0.18 * pluck + 0.14 * pad);
    }
    return clip;
}

// Effect n of a bank: blips of rising pitch, every third one a click.
PcmClip MakeEffect(int n, uint32_t seed) {
    const auto frames = static_cast<std::size_t>(kContentRate * (0.08 + 0.02 * (n % 5)));
    // The seed reaches only the clicks. Tones depend on n alone, so effect 0 is the same 440 Hz
    // tone, about 80 ms long, in every bank.
    if (n % 3 == 2) return MakeClick(0.6, frames, kContentRate, 1, seed + static_cast<uint32_t>(n));
    PcmClip clip = MakeSine(440.0 * std::pow(2.0, (n % 24) / 12.0), 0.5, frames, kContentRate, 1);
    ApplyRamps(clip, frames / 4);
    return clip;
}

// Voice n: a gliding, wavering tone in the range of a speaking voice.
PcmClip MakeVoice(int n) {
    const auto frames = static_cast<std::size_t>(kContentRate * 0.6);
    PcmClip clip;
    clip.rate = kContentRate;
    clip.channels = 1;
    clip.samples.resize(frames);
    const double base = 140.0 + 15.0 * (n % 8);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kContentRate;
        // The phase is summed step by step because the pitch glides, rising by 18% over the 0.6
        // seconds. Multiplying the current frequency by t instead would make the pitch climb twice
        // as fast.
        phase += 2.0 * std::numbers::pi * base * (1.0 + 0.3 * t) / kContentRate;
        // A 5 Hz swell between 0 and 1, which makes three syllables in a clip.
        const double syllables = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 5.0 * t);
        clip.samples[i] = static_cast<float>(0.4 * syllables * (std::sin(phase) + 0.3 * std::sin(3.0 * phase)));
    }
    ApplyRamps(clip, frames / 10);
    return clip;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, and the write then does nothing, so
    // this one test covers both.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> BuildSoundAcf() {
    return BuildAcf(1.0f, {{kBgmPoolId, 1.0f}, {kSePoolId, 1.0f}, {kVoicePoolId, 1.0f}, {kUserMusicPoolId, 1.0f}});
}

BgmBank BuildBgmBank(int cueCount, double secondsPerCue, int pieces) {
    // No more pieces are made than there are cues, so the bank holds no wave without a cue.
    const int waveCount = pieces > 0 ? std::min(pieces, cueCount) : cueCount;
    std::vector<CueEntry> cues;
    std::vector<std::vector<uint8_t>> waves;
    for (int i = 0; i < cueCount; ++i) {
        cues.push_back({i, static_cast<uint16_t>(i % waveCount), plat::audio::kCueStorageStream,
                        plat::audio::kCueFlagLoop});
    }
    for (int i = 0; i < waveCount; ++i) waves.push_back(EncodeCompressedOrWav(MakeLoop(i, secondsPerCue)));
    // The sheet gets no waves of its own: the cues' wave numbers are positions in the bank, so the
    // two results must be kept together.
    return {BuildCueSheet(cues, {}), BuildWaveBank(waves)};
}

std::vector<uint8_t> BuildSeBankEntry(int cueCount, uint32_t seed) {
    std::vector<CueEntry> cues;
    std::vector<std::vector<uint8_t>> waves;
    for (int i = 0; i < cueCount; ++i) {
        cues.push_back({i, static_cast<uint16_t>(i), plat::audio::kCueStorageMemory, 0});
        waves.push_back(EncodeWav(MakeEffect(i, seed)));
    }
    return BuildCueSheet(cues, waves);
}

std::vector<std::vector<uint8_t>> BuildVoiceEntries(int voiceCount) {
    std::vector<std::vector<uint8_t>> entries;
    std::vector<uint8_t> head;
    // The count is stored in 16 bits, followed by two zero bytes that fill the entry to four.
    PutSoundU16(head, static_cast<uint16_t>(voiceCount));
    PutSoundU16(head, 0);
    entries.push_back(std::move(head));
    PcmClip silence;
    silence.rate = kContentRate;
    silence.channels = 1;
    // One millisecond is 48 samples. It is encoded once and the bytes are copied into each silent
    // entry.
    silence.samples.assign(kContentRate / 1000, 0.0f);
    const std::vector<uint8_t> silent = EncodeWav(silence);
    for (int i = 0; i < voiceCount; ++i) {
        // With the demo's 6218 voices, 0 to 15 and the three effect cues speak, 19 in all; the
        // other 6199 entries exist to keep the numbering.
        const bool spoken =
            i < kDemoSpokenVoices || std::ranges::find(kDemoEffectVoiceCues, i) != std::end(kDemoEffectVoiceCues);
        entries.push_back(spoken ? EncodeCompressedOrWav(MakeVoice(i)) : silent);
    }
    return entries;
}

bool WriteDemoSound(const std::string& outputDir, std::string& error) {
    const std::string soundDir = outputDir + "/DATA/SOUND";
    // The folder must come first, since opening a file for writing does not create its parents.
    if (!plat::os::MakeDirectories(soundDir)) {
        error = "cannot create " + soundDir;
        return false;
    }
    if (!WriteBytes(outputDir + "/" + kSoundAcfPath, BuildSoundAcf(), error)) return false;
    const BgmBank bgm = BuildBgmBank(kDemoBgmCueCount, 4.0, kDemoBgmPieceCount);
    // Both sheet and bank pairs receive the same bytes.
    for (int i = 0; i < 2; ++i) {
        if (!WriteBytes(outputDir + "/" + kBgmSheetPaths[i], bgm.sheet, error) ||
            !WriteBytes(outputDir + "/" + kBgmBankPaths[i], bgm.waves, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit
