// Movie files: the fuzzed bytes as a movie file held in memory, played by a player of the movie layer from its
// header to its end (or its error), every decoded frame taken, copied into planes of the size the header gave, and
// released. Bounded in passes, so an input that never ends still finishes.
#include "platform/movie/movie_library.h"
#include "platform/movie/movie_player.h"
#include "support/fuzz_support.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = plat::movie::Initialize();
    static fuzzsupport::MemoryFile file;
    if (!initialised) return 0;
    const std::string& path = file.Write(data, size);
    if (path.empty()) return 0;
    auto player = plat::movie::Player::Create();
    if (!player) return 0;
    player->SetFile(path);
    player->Start();

    std::array<std::vector<uint8_t>, plat::movie::kPlaneCount> planes;
    for (int pass = 0; pass < 2000; ++pass) {
        plat::movie::AdvancePlayback(1.0 / 30.0);
        plat::movie::UpdatePlayers();
        const plat::movie::Status status = player->GetStatus();
        if (status == plat::movie::Status::PlayEnded || status == plat::movie::Status::Error) break;
        plat::movie::FrameInfo frame;
        if (player->ReferFrame(frame)) {
            if (frame.width == 0 || frame.height == 0) __builtin_trap();
            std::array<plat::movie::PlaneBuffer, plat::movie::kPlaneCount> buffers;
            for (uint32_t i = 0; i < plat::movie::kPlaneCount; ++i) {
                const bool chroma = i == plat::movie::kPlaneU || i == plat::movie::kPlaneV;
                const uint32_t width = chroma ? frame.width / 2 : frame.width;
                const uint32_t height = chroma ? frame.height / 2 : frame.height;
                planes[i].resize(std::size_t{width} * height);
                buffers[i] = {planes[i], width};
            }
            if (!player->CopyPlanes(frame, buffers)) __builtin_trap();  // planes of the announced size suffice
            if (player->TakeFrame(frame)) player->ReleaseFrame(frame);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the worker decodes ahead
        }
    }
    player->Stop();
    return 0;
}
