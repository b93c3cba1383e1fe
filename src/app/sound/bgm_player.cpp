/*
 * Plays either a cue or a decoded music file, with source_ deciding which kit player the transport
 * calls reach. SetCue and PlayFile set that choice and load the player, and Start then begins
 * playback. File music passes from the decoder through two alternating buffers, the first block
 * filled by PlayFile and later ones by the kit's data-request callback. Both paths share the
 * decoder and the buffer index, so PlayFile must end the old playback before it touches them.
 */
#include "app/sound/bgm_player.h"

#include "base/exe_paths.h"
#include "base/memory.h"
#include "base/strings.h"
#include "platform/audio/sound_format.h"

#include <cstring>

using namespace plat::audio;

namespace {

constexpr int32_t kFileFormatRawFloat = kFormatRawFloat;
constexpr int32_t kFileChannels = 2;
constexpr int32_t kFileRate = 48000;
// Room for the user-music folder and a file name given in UTF-8.
constexpr int kUserMusicPathCapacity = 1024;

}  // namespace

std::unique_ptr<BgmPlayer> BgmPlayer::Create() {
    std::unique_ptr<BgmPlayer> self(new BgmPlayer());
    self->cuePlayer_ = ExPlayer_Create();
    self->filePlayer_ = ExPlayer_Create();
    ExPlayer_SetDataRequestCallback(self->filePlayer_, &BgmPlayer::OnDataRequest, self.get());
    self->music_ = DecodeStream::Create(kFileRate, kFileChannels, kBgmDecodeAheadFrames);
    if (self->music_ != nullptr && self->filePlayer_ != nullptr) {
        self->buffers_[0] = static_cast<float*>(AlignedAlloc16(kBgmBlockBytes));
        self->buffers_[1] = static_cast<float*>(AlignedAlloc16(kBgmBlockBytes));
        // The flag goes up only once decoder, player and both buffers exist, so PlayFile needs no
        // null checks of its own.
        if (self->buffers_[0] != nullptr && self->buffers_[1] != nullptr) {
            self->bufferIndex_ = 0;
            self->decodingAvailable_ = 1;
        }
    }
    return self;
}

BgmPlayer::~BgmPlayer() {
    ExPlayer_Destroy(cuePlayer_);
    ExPlayer_Destroy(filePlayer_);  // no data request can come after this
    music_.reset();
    AlignedFree(buffers_[0]);
    AlignedFree(buffers_[1]);
}

void BgmPlayer::SetCue(CueSheet* sheet, int32_t cue, int32_t startMs) {
    source_ = 0;
    ExPlayer_SetCueId(cuePlayer_, sheet, cue);
    ExPlayer_SetStartTime(cuePlayer_, startMs > 0 ? startMs : 0);
}

bool IsPlainUserMusicName(const char* name) {
    if (name == nullptr) return false;
    // The bounded count makes a name without a terminator in its first 260 bytes fail here, before
    // strcmp and strpbrk, which need one.
    const std::size_t length = strnlen(name, kUserMusicNameCapacity);
    if (length == 0 || length >= kUserMusicNameCapacity) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

int32_t BgmPlayer::PlayFile(const char* path) {
    if (decodingAvailable_ == 0 || !IsPlainUserMusicName(path)) return -1;
    char fullPath[kUserMusicPathCapacity];
    if (FormatString(fullPath, "%s\\%s\\%s", GetExeDirectoryA(), kUserMusicFolder, path) < 0) return -1;
    if (!music_->Prepare(fullPath, true)) return -1;  // the previous file stays open
    // The new file replaces the previous one: a playback of that one ends first, so that only one playback ever
    // reads the decoded music.
    ExPlayer_Stop(filePlayer_);
    music_->Commit();

    // Reached only after every failing return, so a refused file leaves the previously active
    // player selected.
    source_ = 1;
    ExPlayer_SetFormat(filePlayer_, kFileFormatRawFloat);
    ExPlayer_SetNumChannels(filePlayer_, kFileChannels);
    ExPlayer_SetSamplingRate(filePlayer_, kFileRate);
    float* block = nullptr;
    const uint32_t bytes = FillNextBlock(block);
    // Without a first block the player asks for one through the callback as soon as it starts.
    ExPlayer_SetData(filePlayer_, bytes != 0 ? block : nullptr, bytes);
    return 0;
}

uint32_t BgmPlayer::FillNextBlock(float*& block) {
    block = buffers_[bufferIndex_];
    const uint32_t frames = music_->Read(std::span<float>(block, kBgmBlockBytes / sizeof(float)));
    if (frames == 0) return 0;
    // The index flips only after a read that gave data, so the next fill leaves the block just
    // handed over untouched.
    bufferIndex_ ^= 1;
    // A full read of 2,048 frames gives 2,048 * 2 * 4 = 16,384 bytes; a short last read of 100
    // frames gives 800.
    return frames * kFileChannels * static_cast<uint32_t>(sizeof(float));
}

void BgmPlayer::OnDataRequest(void* object, Player* /*player*/, DataRequest* request) {
    auto* self = static_cast<BgmPlayer*>(object);
    // The callback is installed before the decoder is created and stays installed when that fails,
    // hence the null test.
    if (self->music_ == nullptr || !self->music_->IsActive()) return;  // an ended source gets no further data
    float* block = nullptr;
    const uint32_t bytes = self->FillNextBlock(block);
    if (bytes != 0) ExDataRequest_SetData(request, block, bytes);
}

void BgmPlayer::Pause(int32_t paused) { ExPlayer_Pause(ActivePlayer(), paused != 0); }

void BgmPlayer::Start() { ExPlayer_Start(ActivePlayer()); }

void BgmPlayer::Stop() { ExPlayer_Stop(ActivePlayer()); }

void BgmPlayer::SetFadeOutTime(int32_t ms) { ExPlayer_SetFadeOutTime(cuePlayer_, ms); }

// Sets both players whichever is active, so a later switch of source already has its gain;
// ApplyParameters carries the change to a running playback.
void BgmPlayer::SetGains(float cueGain, float fileGain) {
    ExPlayer_SetVolume(cuePlayer_, cueGain);
    ExPlayer_SetVolume(filePlayer_, fileGain);
}

void BgmPlayer::ApplyParameters() {
    ExPlayer_UpdateAll(cuePlayer_);
    ExPlayer_UpdateAll(filePlayer_);
}

int32_t BgmPlayer::GetStatus() const {
    const int32_t status = ExPlayer_GetStatus(ActivePlayer());
    return status >= kPlayerStatusStop && status <= kPlayerStatusPlayEnd ? status : kPlayerStatusError;
}
