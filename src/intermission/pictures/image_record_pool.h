// Image record pools: a fixed number of textures loaded on demand from "ID%05d.DDS" entries of archives, each with
// its own draw configuration. A per-frame pump turns finished loads into textures, steps the records' animations,
// counts idle frames and frees released records more than 3 frames after their last draw attempt. A load that brings
// no bytes, or whose bytes make no texture in 3 tries, ends failed: the record stays taken (so that the picture is
// not asked for again and again while it is wanted), draws nothing, and standard error names the file once.
// Three pools live for the program: the status pictures (64 records), the name-entry scenes (8) and the fixed images
// of FM00.cpk (8). Main thread only; files arrive through the file layer's threads.
#pragma once
#include "app/files/file_loader.h"
#include "draw2d/texture_group.h"
#include "intermission/scenekit/draw_config.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// What the pools load and make textures with. The game's backend goes to the file layer and the 2D layer's texture
// groups; tests install their own.
class ImagePoolBackend {
public:
    virtual ~ImagePoolBackend() = default;
    // Queues an asynchronous load of an archive entry by name: 0 queued, -1 when no request slot is free.
    virtual int StartLoad(const char* archive, const char* entry, LoadResult* result) = 0;
    // Loads an archive entry by name (or by index when entry is null), waiting for it: 0 loaded, -1 when the file
    // layer could not take the request.
    virtual int LoadNow(const char* archive, const char* entry, int32_t index, LoadResult* result) = 0;
    // Frees the bytes of a finished load and clears its buffer.
    virtual void FreeFile(LoadResult* result) = 0;
    // Makes the one texture of `group` from image bytes: 0 made; anything else leaves the group empty.
    virtual int MakeTexture(std::span<const uint8_t> bytes, TextureGroup* group) = 0;
    virtual void ReleaseTexture(TextureGroup* group) = 0;
    virtual void TextureSize(const TextureGroup* group, int n, int32_t& width, int32_t& height) = 0;
    // Waits until no file load runs.
    virtual void WaitLoads() = 0;
    // Free request slots for StartLoad.
    virtual int FreeRequestSlots() = 0;
};

ImagePoolBackend& GetImagePoolBackend();
// Replaces the backend (null: the game's). The caller keeps the object alive while it is installed.
void SetImagePoolBackend(ImagePoolBackend* backend);

// Record state bits (the record DrawConfig's flags word).
namespace recordstate {
inline constexpr uint32_t kInUse = 0x1;
inline constexpr uint32_t kAnimating = 0x2;
inline constexpr uint32_t kLoading = 0x4;
inline constexpr uint32_t kReady = 0x8;
inline constexpr uint32_t kDrawn = 0x10;
inline constexpr uint32_t kQuadFromTexture = 0x20;
inline constexpr uint32_t kSourceFromTexture = 0x40;
inline constexpr uint32_t kReleaseRequested = 0x80;
inline constexpr uint32_t kPlainDraw = 0x100;
inline constexpr uint32_t kDifPending = 0x200;
inline constexpr uint32_t kFailed = 0x400;  // the load ended without a texture
inline constexpr uint32_t kKeepFileData = 0x2000000;
}  // namespace recordstate

// Names of the DrawConfig members as the pictures use them.
namespace picturefield {
inline constexpr std::size_t kFrameCounter = 0;   // words[0]
inline constexpr std::size_t kIdleCount = 1;      // words[1]
inline constexpr std::size_t kVirtualScreen = 2;  // words[2]: -1 by default
inline constexpr std::size_t kOptions = 0;        // pair[0]
inline constexpr std::size_t kMarkerBytes = 1;    // pair[1]
using Slot = pelk::DrawConfig::Slot;
inline constexpr Slot kTextureWidth = pelk::DrawConfig::kBaseWidth;
inline constexpr Slot kTextureHeight = pelk::DrawConfig::kBaseHeight;
inline constexpr Slot kBrightness = pelk::DrawConfig::kExtraFactor;
}  // namespace picturefield

// Called with the loaded bytes before the texture is made; may shorten the size.
using ImagePreprocessHook = void (*)(uint8_t* bytes, uint32_t& size);

struct ImageRecord {
    pelk::DrawConfig config;
    LoadResult image{};
    LoadResult dif{};
    TextureGroup texture{};
    ImagePreprocessHook hook = nullptr;
    std::array<char, 96> source{};  // "archive entry", for the failure message
    uint8_t textureTries = 0;
};

class ImageRecordPool {
public:
    explicit ImageRecordPool(int32_t count);
    ~ImageRecordPool();
    ImageRecordPool(const ImageRecordPool&) = delete;
    ImageRecordPool& operator=(const ImageRecordPool&) = delete;

    int32_t Count() const { return count_; }

    // The first free record (only that one is tried) loading "ID%05d.DDS" of the archive: its index, or -1 when no
    // record is free or the file layer has no free request slot (nothing is taken then).
    int Request(const char* archive, int32_t n, ImagePreprocessHook hook);
    // The same, also loading "ID%05d.DIF" of the archive.
    int RequestWithDif(const char* archive, int32_t n, ImagePreprocessHook hook);
    // The same as Request, loading the image at once; needs no free request slot.
    int LoadBlocking(const char* archive, int32_t n, ImagePreprocessHook hook);

    // 0, -2 when the record is already ready, -1 for a free record.
    int KeepFileData(int i);
    // Frees the kept DDS and DIF bytes: 0, or -1 when the record is not ready.
    int ReleaseFileData(int i);

    int Touch(int i);
    int GetIdleFrames(int i) const;
    bool IsInUse(int i) const;
    bool IsReady(int i) const;
    // The load ended without a texture (no bytes, or none could be made of them).
    bool IsFailed(int i) const;
    bool IsIdle(int i) const;  // ready or failed, and idle for more than 3 frames
    // The loads of a ready record, else null.
    const LoadResult* GetLoadedFile(int i) const;
    const LoadResult* GetDifFile(int i) const;

    // Setters of the record's own draw configuration; -1 on a free record or an index out of range.
    int SetPosition(int i, float x, float y);
    int SetDepth(int i, float z);
    int SetScale(int i, float s);
    int SetAlpha(int i, float a);
    int SetColour(int i, float v);
    int SetWidth(int i, float w);
    int SetSize(int i, float w, float h, bool fromTexture);
    int SetSourceOrigin(int i, float u, float v);
    int SetSourceSize(int i, float w, float h);
    int SetVirtualScreenKind(int i, int32_t kind);
    int UsePlainDraw(int i);
    // Alpha animates from its current value to 1.0 over `frames` pumps.
    int StartFadeIn(int i, int32_t frames, int32_t curve);

    // 0 drawn; -1 when not drawn (index out of range, free or not ready). Any used record counts as drawn.
    int DrawWithConfig(int i, const pelk::DrawConfig& config, int texture = 0);
    // 0 drawn, 1 in use but not ready, -1 out of range, free or failed.
    int Draw(int i, int texture = 0);

    int RequestRelease(int i);
    void RequestReleaseAll();
    // Frees the texture and kept bytes at once and makes the record free.
    int Release(int i);
    // Every record free at once (the soft reset, after the 2D layer released every texture group).
    void ResetAll();

    // The per-frame pump.
    void Update();

    // Tests and the status pictures read the records.
    const ImageRecord* Record(int i) const;
    ImageRecord* Record(int i);

private:
    int StartRequest(const char* archive, int32_t n, ImagePreprocessHook hook, bool withDif, bool blocking);
    ImageRecord* Used(int i);
    const ImageRecord* Used(int i) const;
    int DrawRecord(ImageRecord& record, const pelk::DrawConfig& config, int texture);
    void Clear(ImageRecord& record, bool freeTexture);

    int32_t count_ = 0;
    std::unique_ptr<ImageRecord[]> records_;
};

ImageRecordPool& GetStatusPicturePool();
ImageRecordPool& GetNameEntryImagePool();
ImageRecordPool& GetFixedImagePool();

// The pump of the status-picture, name-entry and fixed-image pools, in that order.
void UpdateImagePools();
// Every record of the three pools free.
void ResetImagePools();

// "ID%05d.DDS" / "ID%05d.DIF" of n, cut to the buffer.
void FormatPictureEntryName(std::span<char> out, int32_t n, bool dif);
