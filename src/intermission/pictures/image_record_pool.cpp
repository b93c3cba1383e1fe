/*
 * Keeps fixed arrays of picture records that are loaded from archive files, turned into textures
 * and drawn as quads. A request takes the first free record, starts its load and returns an index,
 * which the caller then hands to the setters, queries and draw calls. Update, run once a frame,
 * moves each record on: it waits for the bytes, lets the record's hook work on them, makes the
 * texture, and from then on steps animations and counts frames without a draw. The flags word in
 * config carries the state, with 0 meaning free. Loading, freeing and texture making go through
 * one replaceable backend.
 */
#include "intermission/pictures/image_record_pool.h"

#include "draw2d/renderer2d.h"
#include "draw2d/render_state_scope.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using pelk::DrawConfig;
namespace rs = recordstate;
namespace pf = picturefield;

// The game's backend: the file layer and the 2D layer's texture groups.
class GameImagePoolBackend final : public ImagePoolBackend {
public:
    int StartLoad(const char* archive, const char* entry, LoadResult* result) override {
        return StartAsyncLoadByName(archive, entry, result);
    }
    int LoadNow(const char* archive, const char* entry, int32_t index, LoadResult* result) override {
        // A null entry selects the file by index; otherwise index is ignored, which is why
        // StartRequest can pass -1.
        return entry != nullptr ? LoadFileByName(archive, entry, result) : LoadFileByIndex(archive, index, result);
    }
    void FreeFile(LoadResult* result) override { FreeLoadResult(result); }
    int MakeTexture(std::span<const uint8_t> bytes, TextureGroup* group) override {
        return LoadTextureGroupFromMemory(bytes.data(), bytes.size(), group);
    }
    void ReleaseTexture(TextureGroup* group) override { ReleaseTextureGroup(group); }
    void TextureSize(const TextureGroup* group, int n, int32_t& width, int32_t& height) override {
        TextureGroup::GetSize(group, n, width, height);
    }
    void WaitLoads() override { WaitFileLoads(); }
    int FreeRequestSlots() override { return CountFreeAsyncSlots(); }
};

GameImagePoolBackend g_gameBackend;
// Shared by all pools and read at each call, so whatever a record holds is freed through the
// backend that is current at that moment.
ImagePoolBackend* g_backend = &g_gameBackend;

// The count must exceed this: with no draws it goes 1, 2, 3, 4 and a record is let go on the
// fourth Update.
constexpr int kIdleFramesBeforeRelease = 3;
// A texture that cannot be made is tried this often (once a frame) before its load fails.
constexpr uint8_t kTextureTries = 3;

// The files whose failure standard error has named (each once, however many records ask for them).
std::vector<std::string> g_reportedFailures;

// Means something only for a load that was started, so callers test kLoading or kDifPending first.
bool LoadRunning(const LoadResult& result) { return result.done == 0; }

// The record keeps only its place and idle count: no bytes, no texture, nothing drawn.
void FailRecord(ImageRecord& record, const char* reason) {
    // Both files and the texture are given back here because the record itself may stay taken for
    // long, until its owner releases it.
    g_backend->ReleaseTexture(&record.texture);
    record.texture = TextureGroup{};
    g_backend->FreeFile(&record.image);
    g_backend->FreeFile(&record.dif);
    // kLoading goes, so Update stops retrying and begins counting idle frames. A release asked for
    // earlier must survive, or nobody would free the record.
    record.config.flags = rs::kInUse | rs::kFailed | (record.config.flags & rs::kReleaseRequested);
    record.config.words[pf::kIdleCount] = 0;
    const std::string source(record.source.data());
    for (const std::string& reported : g_reportedFailures) {
        if (reported == source) return;
    }
    g_reportedFailures.push_back(source);
    std::fprintf(stderr, "image pool: the picture %s %s; it is not drawn\n", source.c_str(), reason);
}

// One pass of a record's quad.
void DrawQuadPass(const DrawConfig& c, int32_t colourOperation) {
    const float scale = c.Value(DrawConfig::kScale);
    const float x = c.Value(DrawConfig::kX);
    const float y = c.Value(DrawConfig::kY);
    const float w = scale * c.Value(DrawConfig::kWidth);
    const float h = scale * c.Value(DrawConfig::kHeight);
    const float z = c.Value(DrawConfig::kDepth);
    const float bright = c.Value(pf::kBrightness);
    const float r = bright * c.Value(DrawConfig::kRed);
    const float g = bright * c.Value(DrawConfig::kGreen);
    const float b = bright * c.Value(DrawConfig::kBlue);
    const float a = c.Value(DrawConfig::kAlpha);
    const float su = c.Value(DrawConfig::kSourceX);
    const float sv = c.Value(DrawConfig::kSourceY);
    const float sw = c.Value(DrawConfig::kSourceWidth);
    const float sh = c.Value(DrawConfig::kSourceHeight);
    const int32_t screen = c.words[pf::kVirtualScreen];
    // The plain path sets its shader, colour operation and screen fit as separate steps; the other
    // path passes the operation and screen size along with the vertices. Either one draws nothing
    // when no vertex space is left.
    if ((c.flags & rs::kPlainDraw) != 0) {
        if (screen >= 0) SetVirtualScreen(screen);
        if (c.word >= 0) ResetShadersIfChanged(c.word, 1);
        SetColorOperation2D(colourOperation);
        Quad2D* quad = GetPrimitiveBuffer(4);
        if (quad == nullptr) return;
        SetQuadRect(quad, x, y, w, h, z);
        quad->SetColorF(r, g, b, a);
        quad->SetUvRect(su, sv, sw, sh);  // texels on the plain path
        SetScreenFitMode(3);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
        return;
    }
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    // Corner order for a triangle strip: (x, y), (x+w, y), (x, y+h), (x+w, y+h). The texture
    // coordinates below use the same order, so all four arrays must change together.
    const float xs[4] = {x, x + w, x, x + w};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {su, su + sw, su, su + sw};
    const float vs[4] = {sv, sv, sv + sh, sv + sh};
    for (int k = 0; k < 4; ++k) {
        v[k] = Vertex2D{xs[k], ys[k], z, 1.0f, 0u, us[k], vs[k]};
        SetQuadColorF(&v[k], r, g, b, a);
    }
    // A negative screen value means coordinates in 1920 by 1080; any other value means 960 by 544.
    const bool full = screen < 0;
    DrawTransformedVertices(v, kTopologyTriangleStrip, 4, colourOperation, 2, nullptr, 0, nullptr, full ? 1920 : 960,
                            full ? 1080 : 544);
}

}  // namespace

ImagePoolBackend& GetImagePoolBackend() { return *g_backend; }
// Null brings back the game's backend. The pointer is only stored, so the caller's object must
// outlive its use here.
void SetImagePoolBackend(ImagePoolBackend* backend) { g_backend = backend != nullptr ? backend : &g_gameBackend; }

// Pads to five digits: 7 gives ID00007.DDS, or ID00007.DIF with dif set. Longer numbers are not
// cut, but snprintf shortens the text to fit out and still ends it with a zero.
void FormatPictureEntryName(std::span<char> out, int32_t n, bool dif) {
    if (out.empty()) return;
    std::snprintf(out.data(), out.size(), dif ? "ID%05d.DIF" : "ID%05d.DDS", n);
}

// The array never grows or moves afterwards. Running loads depend on that, since they hold
// pointers to the LoadResult inside a record.
ImageRecordPool::ImageRecordPool(int32_t count) : count_(count), records_(std::make_unique<ImageRecord[]>(count)) {}

ImageRecordPool::~ImageRecordPool() = default;

// The gate for nearly every public call: a bad index and a free record both give null, which the
// callers turn into -1 or false.
ImageRecord* ImageRecordPool::Used(int i) {
    if (i < 0 || i >= count_) return nullptr;
    ImageRecord& record = records_[static_cast<std::size_t>(i)];
    return record.config.flags == 0 ? nullptr : &record;
}

const ImageRecord* ImageRecordPool::Used(int i) const { return const_cast<ImageRecordPool*>(this)->Used(i); }

// Unlike Used, this also returns free records; only an index out of range gives null.
const ImageRecord* ImageRecordPool::Record(int i) const {
    return i >= 0 && i < count_ ? &records_[static_cast<std::size_t>(i)] : nullptr;
}

ImageRecord* ImageRecordPool::Record(int i) {
    return i >= 0 && i < count_ ? &records_[static_cast<std::size_t>(i)] : nullptr;
}

// Returns the index of the record taken, or -1 when the pool is full, archive is null or a load
// cannot start. The flags are written last, so an early return leaves the record free, except
// where a load is already running. Even a blocking load only brings in the bytes: the texture is
// made, and the record becomes ready, in a later Update.
int ImageRecordPool::StartRequest(const char* archive, int32_t n, ImagePreprocessHook hook, bool withDif,
                                  bool blocking) {
    int i = 0;
    while (i < count_ && records_[static_cast<std::size_t>(i)].config.flags != 0) ++i;
    if (i == count_ || archive == nullptr) return -1;
    ImageRecord& record = records_[static_cast<std::size_t>(i)];
    ImagePoolBackend& backend = *g_backend;
    char entry[32];
    FormatPictureEntryName(entry, n, false);
    // Cleared before the load starts, because the load reports into these same objects.
    record.image = LoadResult{};
    record.dif = LoadResult{};
    if (blocking) {
        if (backend.LoadNow(archive, entry, -1, &record.image) != 0) return -1;
    } else {
        // The DIF needs a second request slot: both are queued or neither is, so that no load runs into a record
        // left free.
        if (backend.FreeRequestSlots() < (withDif ? 2 : 1)) return -1;
        if (backend.StartLoad(archive, entry, &record.image) != 0) return -1;
        if (withDif) {
            FormatPictureEntryName(entry, n, true);
            if (backend.StartLoad(archive, entry, &record.dif) != 0) {
                // The DDS load runs on: the record stays taken until it arrives and is then freed.
                record.dif.done = 1;
                // With kDifPending left out and kReleaseRequested set, Update waits for the DDS
                // alone and then clears the record without making a texture. The caller gets -1
                // and never learns the index.
                record.config = DrawConfig{};
                record.config.flags = rs::kInUse | rs::kLoading | rs::kReleaseRequested;
                return -1;
            }
        }
    }
    record.config = DrawConfig{};
    record.texture = TextureGroup{};
    record.hook = hook;
    record.textureTries = 0;
    // The buffer may hold the DIF name by now, so the DDS name is built again. The source text is
    // what FailRecord prints and compares.
    FormatPictureEntryName(entry, n, false);
    std::snprintf(record.source.data(), record.source.size(), "%s %s", archive, entry);
    record.config.flags = rs::kInUse | rs::kLoading | (withDif ? rs::kDifPending : 0u);
    return i;
}

int ImageRecordPool::Request(const char* archive, int32_t n, ImagePreprocessHook hook) {
    return StartRequest(archive, n, hook, false, false);
}

int ImageRecordPool::RequestWithDif(const char* archive, int32_t n, ImagePreprocessHook hook) {
    return StartRequest(archive, n, hook, true, false);
}

int ImageRecordPool::LoadBlocking(const char* archive, int32_t n, ImagePreprocessHook hook) {
    return StartRequest(archive, n, hook, false, true);
}

// Has to be called before the record is ready, as Update frees the picture's bytes in the same
// step that sets kReady. A call that comes too late returns -2.
int ImageRecordPool::KeepFileData(int i) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    if ((record->config.flags & rs::kReady) != 0) return -2;
    record->config.flags |= rs::kKeepFileData;
    return 0;
}

// Does nothing, yet returns 0, when the bytes were not being kept. In that case a DIF stays loaded
// until the record is cleared.
int ImageRecordPool::ReleaseFileData(int i) {
    ImageRecord* record = Used(i);
    if (record == nullptr || (record->config.flags & rs::kReady) == 0) return -1;
    if ((record->config.flags & rs::kKeepFileData) != 0) {
        record->config.flags &= ~rs::kKeepFileData;
        g_backend->FreeFile(&record->image);
        g_backend->FreeFile(&record->dif);
    }
    return 0;
}

// Keeps a record from counting as idle without drawing it.
int ImageRecordPool::Touch(int i) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.words[pf::kIdleCount] = 0;
    return 0;
}

// The count does not advance while the record is loading; -1 means the record is not in use.
int ImageRecordPool::GetIdleFrames(int i) const {
    const ImageRecord* record = Used(i);
    return record != nullptr ? record->config.words[pf::kIdleCount] : -1;
}

bool ImageRecordPool::IsInUse(int i) const { return Used(i) != nullptr; }

bool ImageRecordPool::IsReady(int i) const {
    const ImageRecord* record = Used(i);
    return record != nullptr && (record->config.flags & rs::kReady) != 0;
}

bool ImageRecordPool::IsFailed(int i) const {
    const ImageRecord* record = Used(i);
    return record != nullptr && (record->config.flags & rs::kFailed) != 0;
}

// Failed records count too, so an owner that looks for idle records can also let go of pictures
// that never loaded. After RequestRelease a loaded record is no longer ready and this returns
// false.
bool ImageRecordPool::IsIdle(int i) const {
    return (IsReady(i) || IsFailed(i)) && Used(i)->config.words[pf::kIdleCount] > kIdleFramesBeforeRelease;
}

// The picture's bytes are still there only if KeepFileData was called in time and ReleaseFileData
// was not called since.
const LoadResult* ImageRecordPool::GetLoadedFile(int i) const { return IsReady(i) ? &Used(i)->image : nullptr; }

const LoadResult* ImageRecordPool::GetDifFile(int i) const { return IsReady(i) ? &Used(i)->dif : nullptr; }

int ImageRecordPool::SetPosition(int i, float x, float y) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.At(DrawConfig::kX).Set(x);
    record->config.At(DrawConfig::kY).Set(y);
    return 0;
}

int ImageRecordPool::SetDepth(int i, float z) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.At(DrawConfig::kDepth).Set(z);
    return 0;
}

int ImageRecordPool::SetScale(int i, float s) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.At(DrawConfig::kScale).Set(s);
    return 0;
}

int ImageRecordPool::SetAlpha(int i, float a) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.At(DrawConfig::kAlpha).Set(a);
    return 0;
}

int ImageRecordPool::SetColour(int i, float v) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    for (const DrawConfig::Slot slot : {DrawConfig::kRed, DrawConfig::kGreen, DrawConfig::kBlue}) {
        record->config.At(slot).Set(v);
    }
    return 0;
}

// Leaves kQuadFromTexture alone, so with that flag set the next Draw replaces this width with the
// texture's.
int ImageRecordPool::SetWidth(int i, float w) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.At(DrawConfig::kWidth).Set(w);
    return 0;
}

// With fromTexture set, w and h are ignored and Draw takes the size of whichever texture it draws.
// Sizes given before the record is ready are overwritten when the load completes, but the flag
// survives.
int ImageRecordPool::SetSize(int i, float w, float h, bool fromTexture) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    if (fromTexture) {
        record->config.flags |= rs::kQuadFromTexture;
        return 0;
    }
    record->config.flags &= ~rs::kQuadFromTexture;
    record->config.At(DrawConfig::kWidth).Set(w);
    record->config.At(DrawConfig::kHeight).Set(h);
    return 0;
}

int ImageRecordPool::SetSourceOrigin(int i, float u, float v) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.At(DrawConfig::kSourceX).Set(u);
    record->config.At(DrawConfig::kSourceY).Set(v);
    return 0;
}

int ImageRecordPool::SetSourceSize(int i, float w, float h) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    // Only a negative width selects the texture's size; h is not looked at for this choice.
    if (w < 0) {
        record->config.flags |= rs::kSourceFromTexture;
        return 0;
    }
    record->config.flags &= ~rs::kSourceFromTexture;
    record->config.At(DrawConfig::kSourceWidth).Set(w);
    record->config.At(DrawConfig::kSourceHeight).Set(h);
    return 0;
}

int ImageRecordPool::SetVirtualScreenKind(int i, int32_t kind) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.words[pf::kVirtualScreen] = kind;
    return 0;
}

// The plain path reads the source rectangle in texels, so the 1 by 1 that Update sets on load
// would cover a single texel. SetSourceSize with a negative width makes Draw fill in the texture's
// full size instead.
int ImageRecordPool::UsePlainDraw(int i) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.flags |= rs::kPlainDraw;
    return 0;
}

// May be called while the picture is still loading: Update does not reach the animation step until
// the record is ready, so the fade is not used up unseen. The frame counter is shared by all slots
// of the record, and resetting it affects any other slot in motion.
int ImageRecordPool::StartFadeIn(int i, int32_t frames, int32_t curve) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    AnimatedValue& alpha = record->config.At(DrawConfig::kAlpha);
    alpha.SetEasing(curve);
    alpha.StartTo(1.0f, frames);
    record->config.words[pf::kFrameCounter] = 0;
    record->config.flags |= rs::kAnimating;
    return 0;
}

int ImageRecordPool::DrawRecord(ImageRecord& record, const DrawConfig& config, int texture) {
    RenderStateScope saved;
    saved.Save();
    SetDrawTextured();
    BindTextureGroupTexture(&record.texture, texture);
    // A negative kind falls back to operation 1. Operation 12 draws the quad a second time with
    // operation 7, unless flag 0x40000 in the config suppresses it. The surrounding save and
    // restore keep these changes from reaching later draws.
    const int32_t operation = config.kind < 0 ? 1 : config.kind;
    DrawQuadPass(config, operation);
    if ((config.flags & 0x40000u) == 0 && operation == 12) DrawQuadPass(config, 7);
    saved.Restore();
    return 0;
}

// Size, flags and colours come from the caller's config; the record supplies only the texture. The
// automatic sizes that Draw works out are not applied here.
int ImageRecordPool::DrawWithConfig(int i, const DrawConfig& config, int texture) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.flags |= rs::kDrawn;
    if ((record->config.flags & rs::kReady) == 0) return -1;
    return DrawRecord(*record, config, texture);
}

// Returns 0 when drawn, 1 when the picture is not ready, and -1 when the record is unused or has
// failed. A caller can thus tell waiting from giving up.
int ImageRecordPool::Draw(int i, int texture) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    DrawConfig& c = record->config;
    // Set before the checks, so even a call that draws nothing resets the idle count. A record
    // waiting for release is therefore held for as long as someone keeps calling Draw.
    c.flags |= rs::kDrawn;
    if ((c.flags & rs::kFailed) != 0) return -1;
    if ((c.flags & rs::kReady) == 0) return 1;
    if ((c.flags & (rs::kQuadFromTexture | rs::kSourceFromTexture)) != 0) {
        int32_t w = 0;
        int32_t h = 0;
        // Asked on every draw, because the textures of one group may differ in size and the index
        // can change between calls.
        g_backend->TextureSize(&record->texture, texture, w, h);
        if ((c.flags & rs::kQuadFromTexture) != 0) {
            c.At(DrawConfig::kWidth).Set(static_cast<float>(w));
            c.At(DrawConfig::kHeight).Set(static_cast<float>(h));
        }
        if ((c.flags & rs::kSourceFromTexture) != 0) {
            c.At(DrawConfig::kSourceWidth).Set(static_cast<float>(w));
            c.At(DrawConfig::kSourceHeight).Set(static_cast<float>(h));
        }
    }
    return DrawRecord(*record, c, texture);
}

// Stops drawing at once but frees later. A loaded record goes after more than three Updates
// without a draw call, and one still loading goes as soon as its files have arrived.
int ImageRecordPool::RequestRelease(int i) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    record->config.flags = (record->config.flags & ~rs::kReady) | rs::kReleaseRequested;
    return 0;
}

void ImageRecordPool::RequestReleaseAll() {
    for (int i = 0; i < count_; ++i) RequestRelease(i);
}

// Resetting the record brings its flags back to 0, which makes it available to StartRequest.
// Anything to be freed must be freed first, since the reset drops the pointers.
void ImageRecordPool::Clear(ImageRecord& record, bool freeTexture) {
    if (freeTexture) {
        g_backend->ReleaseTexture(&record.texture);
        g_backend->FreeFile(&record.image);
        g_backend->FreeFile(&record.dif);
    }
    record = ImageRecord{};
}

// Frees at once, without the idle wait of RequestRelease, unless a load is still running. Returns
// 0 in both cases, so the record may still be in use afterwards.
int ImageRecordPool::Release(int i) {
    ImageRecord* record = Used(i);
    if (record == nullptr) return -1;
    // A file still arriving would be written into a record that is free or taken again: such a record waits for
    // its loads, and the pump frees it then.
    const bool ddsRunning = (record->config.flags & rs::kLoading) != 0 && LoadRunning(record->image);
    const bool difRunning = (record->config.flags & rs::kDifPending) != 0 && LoadRunning(record->dif);
    if (ddsRunning || difRunning) {
        record->config.flags = (record->config.flags & ~rs::kReady) | rs::kReleaseRequested;
        return 0;
    }
    Clear(*record, true);
    return 0;
}

// Forgets each record without calling the backend, so no texture or file is released here.
void ImageRecordPool::ResetAll() {
    for (int i = 0; i < count_; ++i) Clear(records_[static_cast<std::size_t>(i)], false);
}

void ImageRecordPool::Update() {
    ImagePoolBackend& backend = *g_backend;
    for (int i = 0; i < count_; ++i) {
        ImageRecord& record = records_[static_cast<std::size_t>(i)];
        DrawConfig& c = record.config;
        if ((c.flags & rs::kInUse) == 0) continue;
        if ((c.flags & rs::kLoading) != 0) {
            // Both files must have arrived before anything is done with the picture, so a ready
            // record has its DIF too. Once the DIF is in, its flag is dropped and later frames
            // wait for the DDS only.
            if ((c.flags & rs::kDifPending) != 0 && LoadRunning(record.dif)) continue;
            c.flags &= ~rs::kDifPending;
            if (LoadRunning(record.image)) continue;
            if ((c.flags & rs::kReleaseRequested) != 0) {  // let go of while its files were on their way
                Clear(record, true);
                continue;
            }
            if (record.image.buffer == nullptr || record.image.size == 0) {
                FailRecord(record, "is missing (no bytes arrived)");
                continue;
            }
            uint32_t size = record.image.size;
            if (record.hook != nullptr) record.hook(record.image.buffer, size);
            // The hook may change size, but the buffer holds only the bytes that were loaded: a
            // size of 5000 for a 4096-byte file is cut back to 4096.
            if (size > record.image.size) size = record.image.size;
            if (backend.MakeTexture(std::span<const uint8_t>(record.image.buffer, size), &record.texture) != 0) {
                backend.ReleaseTexture(&record.texture);
                record.texture = TextureGroup{};
                // Tried again next frame, a few times: the bytes do not change, so a picture that is not readable
                // fails rather than keep its owner waiting.
                if (++record.textureTries >= kTextureTries) FailRecord(record, "is not readable (no texture made of it)");
                continue;
            }
            int32_t w = 0;
            int32_t h = 0;
            backend.TextureSize(&record.texture, 0, w, h);
            // Position, alpha, colour and flags set during the load are kept, while the sizes
            // below replace earlier values. Idle counting and animation begin with the next
            // Update.
            c.flags |= rs::kInUse | rs::kReady;
            c.words[pf::kIdleCount] = 0;
            for (const DrawConfig::Slot slot : {pf::kTextureWidth, DrawConfig::kWidth}) {
                c.At(slot).Set(static_cast<float>(w));
            }
            for (const DrawConfig::Slot slot : {pf::kTextureHeight, DrawConfig::kHeight}) {
                c.At(slot).Set(static_cast<float>(h));
            }
            c.At(DrawConfig::kSourceWidth).Set(1.0f);
            c.At(DrawConfig::kSourceHeight).Set(1.0f);
            c.flags &= ~rs::kLoading;
            // Only the picture's file is freed. The DIF stays for GetDifFile.
            if ((c.flags & rs::kKeepFileData) == 0) backend.FreeFile(&record.image);
            continue;
        }
        if ((c.flags & rs::kAnimating) != 0) {
            const int32_t frame = ++c.words[pf::kFrameCounter];
            bool moving = false;
            // Step stands before the || so that it runs for every slot; the other way round, one
            // moving slot would stop the later ones from advancing. The first frame passed after
            // StartFadeIn is 1.
            for (AnimatedValue& value : c.slots) moving = value.Step(frame) || moving;
            if (!moving) c.flags &= ~rs::kAnimating;
        }
        if ((c.flags & rs::kDrawn) != 0) {
            c.words[pf::kIdleCount] = 0;
            c.flags &= ~rs::kDrawn;
        } else {
            ++c.words[pf::kIdleCount];
        }
        // Only loaded or failed records get this far; those let go of while loading were cleared
        // above.
        if ((c.flags & rs::kReleaseRequested) != 0 && c.words[pf::kIdleCount] > kIdleFramesBeforeRelease) {
            Clear(record, true);
        }
    }
}

namespace {

// The numbers are how many records each pool can hold at once, including those still waiting to be
// freed. When they are used up, requests return -1.
ImageRecordPool g_statusPicturePool(64);
ImageRecordPool g_nameEntryPool(8);
ImageRecordPool g_fixedImagePool(8);

}  // namespace

ImageRecordPool& GetStatusPicturePool() { return g_statusPicturePool; }
ImageRecordPool& GetNameEntryImagePool() { return g_nameEntryPool; }
ImageRecordPool& GetFixedImagePool() { return g_fixedImagePool; }

void UpdateImagePools() {
    g_statusPicturePool.Update();
    g_nameEntryPool.Update();
    g_fixedImagePool.Update();
}

void ResetImagePools() {
    // Lets a picture that failed before be named on standard error again.
    g_reportedFailures.clear();
    g_statusPicturePool.ResetAll();
    g_nameEntryPool.ResetAll();
    g_fixedImagePool.ResetAll();
}
