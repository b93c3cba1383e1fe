// The external wave-bank file reader: a fixed cue sheet whose two cues stream from a wave bank, and the fuzzed
// bytes as that bank's file (held in memory). The sheet is loaded over it and both cues are played for a moment,
// so the table checks and the streamed decoding of the waves it names both see the input.
#include "contentkit/cue_sheet_writer.h"
#include "platform/audio/audio_kit.h"
#include "platform/audio/sound_format.h"
#include "support/fuzz_support.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct WaveBankKit {
    bool started = false;
    plat::audio::VoicePool* pool = nullptr;
    std::vector<uint8_t> sheet;
    fuzzsupport::MemoryFile bank;

    WaveBankKit() {
        plat::audio::InitConfig config;
        config.openDevice = false;
        config.decodeThread = false;
        started = plat::audio::Ex_Initialize(config);
        plat::audio::StandardVoicePoolConfig voices;
        voices.identifier = 1;
        voices.numVoices = 2;
        voices.streaming = true;
        pool = started ? plat::audio::ExVoicePool_AllocateStandardVoicePool(voices) : nullptr;
        sheet = contentkit::BuildCueSheet({{0, 0, plat::audio::kCueStorageStream, 0},
                                           {1, 1, plat::audio::kCueStorageStream, plat::audio::kCueFlagLoop}},
                                          {});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static WaveBankKit kit;
    if (kit.pool == nullptr) return 0;
    const std::string& path = kit.bank.Write(data, size);
    if (path.empty()) return 0;
    plat::audio::CueSheet* sheet =
        plat::audio::ExAcb_LoadAcbData(kit.sheet.data(), static_cast<uint32_t>(kit.sheet.size()), path.c_str());
    if (sheet == nullptr) return 0;
    std::array<plat::audio::Player*, 2> players{};
    for (int32_t cue = 0; cue < 2; ++cue) {
        players[cue] = plat::audio::ExPlayer_Create();
        if (players[cue] == nullptr) continue;
        plat::audio::ExPlayer_SetVoicePoolIdentifier(players[cue], 1);
        plat::audio::ExPlayer_SetCueId(players[cue], sheet, cue);
        plat::audio::ExPlayer_Start(players[cue]);
    }
    std::array<float, 2 * 1024> mixed{};
    for (int step = 0; step < 8; ++step) {
        plat::audio::Ex_ExecuteMain();
        plat::audio::MixInto(mixed);
    }
    for (plat::audio::Player* player : players) {
        if (player != nullptr) plat::audio::ExPlayer_Destroy(player);
    }
    plat::audio::ExAcb_Release(sheet);
    return 0;
}
