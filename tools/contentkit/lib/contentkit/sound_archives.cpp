/*
 * Builds the demo's effect and voice archives and writes them out. The cue-count table drives the
 * effect archive: a row becomes one entry, either synthesized in full by the sound content code or
 * given a few shared blips made here. The voice archive takes its entries from the sound content
 * code in their order, since an entry's position decides its voice number.
 */
#include "contentkit/sound_archives.h"

#include "app/sound/se_cue_counts.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/sound_content.h"
#include "contentkit/wave_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace contentkit {

namespace {

constexpr int32_t kBlipRate = 24000;
constexpr std::size_t kBlipFrames = kBlipRate / 20;  // 50 ms
constexpr int kMaxBlips = 3;

bool IsFullDemoBank(int entry) {
    return std::any_of(std::begin(kDemoSeBanks), std::end(kDemoSeBanks),
                       [&](const SeBankParams& bank) { return bank.entry == entry; });
}

std::string EntryName(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

std::vector<uint8_t> BuildCompactSeBankEntry(int cueCount, uint32_t seed) {
    const int blips = std::min(cueCount, kMaxBlips);
    std::vector<std::vector<uint8_t>> waves;
    for (int w = 0; w < blips; ++w) {
        // Steps of five semitones keep a bank's blips apart in pitch, and the seed shifts them
        // together: seed 100 gives semitones 4, 9 and 2.
        const uint32_t semitone = (seed + static_cast<uint32_t>(w) * 5) % 12;
        const double frequency = 600.0 * std::pow(2.0, static_cast<double>(semitone) / 12.0);
        PcmClip clip = MakeSine(frequency, 0.4, kBlipFrames, kBlipRate, 1);
        ApplyRamps(clip, kBlipFrames / 5);
        waves.push_back(EncodeWav(clip));
    }
    std::vector<CueEntry> cues;
    for (int i = 0; i < cueCount; ++i) {
        // With no cues `blips` is 0, but then this body does not run, so the remainder has no zero
        // divisor.
        cues.push_back({i, static_cast<uint16_t>(i % blips), plat::audio::kCueStorageMemory, 0});
    }
    return BuildCueSheet(cues, waves);
}

ArchiveWriter BuildSeArchive() {
    ArchiveWriter archive;
    for (const SeCueCountRow& row : kSeCueCountRows) {
        const int entry = row.entry;
        const auto seed = static_cast<uint32_t>(entry);
        archive.AddWithIndex(entry, EntryName("se%03d.acb", entry),
                             IsFullDemoBank(entry) ? BuildSeBankEntry(row.cues, seed)
                                                   : BuildCompactSeBankEntry(row.cues, seed));
    }
    return archive;
}

ArchiveWriter BuildVoiceArchive(int voiceCount) {
    ArchiveWriter archive;
    std::vector<std::vector<uint8_t>> entries = BuildVoiceEntries(voiceCount);
    archive.Add("count.bin", std::move(entries[0]));
    for (std::size_t n = 1; n < entries.size(); ++n) {
        // Entry 0 is the count, so entry n is named for voice n - 1: entry 1 is voice00000.snd.
        archive.Add(EntryName("voice%05d.snd", static_cast<int>(n - 1)), std::move(entries[n]));
    }
    return archive;
}

bool WriteDemoSoundArchives(const DemoOptions& options, std::string& error) {
    // The voice archive is not attempted once the effect archive fails.
    return WriteDemoArchive(options, kSeArchivePath, BuildSeArchive(), error) &&
           WriteDemoArchive(options, kVoiceArchivePath, BuildVoiceArchive(kDemoVoiceCount), error);
}

}  // namespace contentkit
