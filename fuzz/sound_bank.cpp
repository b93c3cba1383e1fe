// Cue sheets (with their embedded wave banks) and the audio configuration file from arbitrary bytes.
#include "platform/audio/audio_kit.h"
#include "platform/audio/sound_format.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Feeds the same bytes to the configuration reader and then to the cue sheet path, which loads and
// releases a sheet within one run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the audio library starts once per process and later inputs reuse the stored
    // result.
    static const bool started = [] {
        plat::audio::InitConfig config;
        config.openDevice = false;
        config.decodeThread = false;
        return plat::audio::Ex_Initialize(config);
    }();
    const std::span<const uint8_t> bytes(data, size);
    plat::audio::AcfSettings settings;
    plat::audio::ReadAcf(bytes, settings);
    // A count of zero still loads; a negative count or a failed start skips it.
    if (plat::audio::ReadCueSheetCount(bytes) >= 0 && started) {
        plat::audio::CueSheet* sheet = plat::audio::ExAcb_LoadAcbData(data, static_cast<uint32_t>(size), nullptr);
        plat::audio::ExAcb_Release(sheet);
    }
    return 0;
}
