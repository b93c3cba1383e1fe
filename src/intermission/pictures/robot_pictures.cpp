// The robot-picture cache (4 slots over the robot picture table) and the status pictures' lifecycle hooks.
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"

#include "data/records/unit_objects.h"

#include <array>
#include <cstdio>

namespace {

using pelk::DrawConfig;
namespace pf = picturefield;
namespace pic = pictureflag;

constexpr int kMaxRedirects = 5;
constexpr int kFadeInFrames = 6;
constexpr const char* kRobotDefaultArchive = "data\\StatusImage\\RG00.cpk";

// A slot with a negative record is free. eviction is the index of the slot filled last, and the
// search for a slot to reuse starts just after it.
struct RobotCache {
    RobotPictureTable table;
    std::array<PictureSlot, kRobotPictureSlots> slots{};
    int32_t eviction = 0;
};

RobotCache g_robots;

ImageRecordPool& RobotRecords() { return GetStatusPicturePool(); }

// Takes the placement of a freshly ready record and starts its fade-in.
void TakeRobotPlacement(PictureSlot& slot) {
    const int record = slot.record;
    const LoadResult* dif = RobotRecords().GetDifFile(record);
    DifRecord placement;
    // The buffer belongs to the record and is read before ReleaseFileData gives it back. Without a
    // buffer, the default placement is copied into the slot.
    if (dif != nullptr && dif->buffer != nullptr) ReadRobotDif({dif->buffer, dif->size}, placement);
    CopyPlacement(slot.dif, &placement);
    RobotRecords().ReleaseFileData(record);
    // AcquireRobotSlot touches the record only after this call, so the idle count is still the one
    // from before the present request. A picture that became ready while nobody asked for it gets
    // no fade-in.
    if (RobotRecords().GetIdleFrames(record) == 0) {
        RobotRecords().SetAlpha(record, 0);
        RobotRecords().StartFadeIn(record, kFadeInFrames, AnimatedValue::kLinear);
    }
    const float sw = static_cast<float>(slot.dif.values[difvalue::kSourceWidth]);
    const float sh = static_cast<float>(slot.dif.values[difvalue::kSourceHeight]);
    // Leaves out a border of one pixel. A source of 1280 x 720 starts at (1, 1) with a source size
    // of 1279 x 719 and a size of 1278 x 718; DrawRobotPicture adds the same pixel to the
    // position.
    RobotRecords().SetSourceOrigin(record, 1, 1);
    RobotRecords().SetSourceSize(record, sw - 1, sh - 1);
    RobotRecords().SetSize(record, sw - 2, sh - 2, false);
    RobotRecords().SetVirtualScreenKind(record, 2);
    slot.loaded = 1;
}

// Looks for n among the slots, then follows the row's redirect, then takes a free slot and at last
// an idle one. Null means n is out of range, every slot that may be reused is in use, or the pool
// refused the request. Slots are reused in place, so a returned pointer is good only until a later
// request evicts it.
PictureSlot* AcquireRobotSlot(int32_t n, int redirects) {
    if (n < 0 || n >= kRobotPictureRows) return nullptr;
    for (PictureSlot& slot : g_robots.slots) {
        // A redirected picture is kept under the number its chain ended at, so robots that
        // redirect to one row share its slot.
        if (slot.record < 0 || slot.request.id != n) continue;
        if (slot.loaded == 0 && RobotRecords().IsReady(slot.record)) TakeRobotPlacement(slot);
        RobotRecords().Touch(slot.record);
        return &slot;
    }
    const RobotPictureRow& row = g_robots.table.Row(n);
    // A chain of redirects (a cycle among them) ends after five in the default picture.
    const bool tooDeep = redirects >= kMaxRedirects;
    // If 3 and 7 redirect to each other, asking for 3 visits 3, 7, 3, 7, 3 and 7. The last visit
    // has redirects at 5 and stores the default picture under 7, where the next request for 3
    // finds it after one step.
    if (row.redirect >= 0 && !tooDeep) return AcquireRobotSlot(row.redirect, redirects + 1);
    int found = -1;
    for (int k = 0; k < kRobotPictureSlots; ++k) {
        if (g_robots.slots[static_cast<std::size_t>(k)].record < 0) {
            found = k;
            break;
        }
    }
    if (found < 0) {
        // With eviction at 2 the order is 3, 0, 1. The slot filled last is never tried, and slots
        // whose pictures are in use are passed over.
        for (int k = (g_robots.eviction + 1) % kRobotPictureSlots; k != g_robots.eviction;
             k = (k + 1) % kRobotPictureSlots) {
            const PictureSlot& slot = g_robots.slots[static_cast<std::size_t>(k)];
            if (RobotRecords().GetIdleFrames(slot.record) > 0) {
                found = k;
                break;
            }
        }
        if (found < 0) return nullptr;
        PictureSlot& evicted = g_robots.slots[static_cast<std::size_t>(found)];
        // The record number must go to the pool before the slot is cleared, since the slot holds
        // the cache's only copy of it.
        RobotRecords().RequestRelease(evicted.record);
        evicted = PictureSlot{};
    }
    g_robots.eviction = found;
    PictureSlot& slot = g_robots.slots[static_cast<std::size_t>(found)];
    char path[64];
    int32_t image = n;
    // An empty archive name, a negative number or too long a chain gives image 0 of the default
    // archive.
    if (row.archive[0] != '\0' && row.number >= 0 && !tooDeep) {
        std::snprintf(path, sizeof path, "data\\StatusImage\\%s", row.archive.data());
    } else {
        std::snprintf(path, sizeof path, "%s", kRobotDefaultArchive);
        image = 0;
    }
    const int record = RobotRecords().RequestWithDif(path, image, nullptr);
    // The chosen slot was free or has just been cleared, so a refused request leaves it free for
    // the next try.
    if (record < 0) return nullptr;
    slot.record = record;
    slot.loaded = 0;
    slot.request = DrawConfig{};
    slot.request.id = n;
    // The file data has to outlive the load, because TakeRobotPlacement reads the placement from
    // it on the first request after the record is ready.
    RobotRecords().KeepFileData(record);
    RobotRecords().UsePlainDraw(record);
    return &slot;
}

}  // namespace

PictureSlot* AcquireRobotPictureSlot(int32_t n) { return AcquireRobotSlot(n, 0); }

int DrawRobotPicture(int32_t n, float x, float y, float depth, float scale, float alpha, float colour, bool mirror) {
    // Asking every frame is what moves a load forward: the acquire touches the record and takes
    // its placement once it is ready.
    const PictureSlot* slot = AcquireRobotPictureSlot(n);
    if (slot == nullptr || RobotRecords().IsFailed(slot->record)) return -1;
    if (slot->loaded == 0) return 1;
    const int record = slot->record;
    const float offsetX = static_cast<float>(slot->dif.values[difvalue::kOffsetX]);
    const float sourceWidth = static_cast<float>(slot->dif.values[difvalue::kSourceWidth]);
    float drawX = x + 1 + offsetX;
    // Mirroring flips the picture within a width of 1280. With x 0, offset 100 and width 600, the
    // plain picture runs from 101 to 701; the mirrored one starts at 1181 and its negative width
    // takes it left to 581.
    if (mirror) drawX += 1280 - 2 * offsetX;
    RobotRecords().SetPosition(record, drawX, y + 1 + static_cast<float>(slot->dif.values[difvalue::kOffsetY]));
    RobotRecords().SetWidth(record, mirror ? -sourceWidth : sourceWidth);
    RobotRecords().SetDepth(record, depth);
    RobotRecords().SetScale(record, scale);
    RobotRecords().SetColour(record, colour);
    // A negative alpha leaves the record's own value alone, so the fade-in can run. Zero or more
    // replaces it on every draw.
    if (alpha >= 0) RobotRecords().SetAlpha(record, alpha);
    return RobotRecords().Draw(record, 0);
}

int DrawRobotPictureByFlags(int32_t n, uint32_t flags, float x, float y, float depth, float scale, float alpha,
                            float colour, bool mirror) {
    // No flags gives the same answer as a picture still loading, but requests nothing.
    if (flags == 0) return 1;
    const uint32_t layout = flags & pic::kLayoutMask;
    if (layout == 1 || layout == 2 || layout == 3 || layout == 9) {
        x = 0;
        y = layout == 1 ? 0.0f : -410.0f;
        // Must come before the kind is read: it turns a face or close-up into a whole picture, and
        // the whole-picture scaling below then applies to y as well, so -410 becomes about -273.3.
        // The presets survive the mask: 0x1032 becomes 0x1012.
        flags = (flags & 0xff1fu) | pic::kWhole;
    }
    const uint32_t kind = flags & pic::kKindMask;
    if (kind == pic::kWhole) {
        // Brings 1920 x 1080 positions to the 1280 x 720 of robot pictures, so x 960 becomes 640.
        // Faces go the other way, 300 becoming 400, and other kinds keep their position.
        x = x * 2 / 3;
        y = y * 2 / 3;
    } else if (kind == pic::kFace) {
        x = x * 4 / 3;
        y = y * 4 / 3;
    }
    // The presets replace the caller's alpha and colour, even a negative alpha.
    if ((flags & pic::kAlphaPreset) != 0) alpha = 0.75f;
    if ((flags & pic::kBrightnessPreset) != 0) colour = 0.6f;
    return DrawRobotPicture(n, x, y, depth, scale, alpha, colour, mirror);
}

int DrawStatusImage(const RobotObject* robot, uint32_t flags, float x, float y, float depth, float scale, float alpha,
                    float colour) {
    if (robot == nullptr || robot->definition == nullptr) return -2;
    const RobotDefinition& definition = *robot->definition;
    return DrawRobotPictureByFlags(definition.pictureNumber, flags, x, y, depth, scale, alpha, colour,
                                   definition.pictureMirror != 0);
}

int DrawRobotPictureScaled(int32_t n, float x, float y, float depth, float width, float alpha, bool mirror) {
    return DrawRobotPicture(n, x, y, depth, width / 1280.0f, alpha, 1.0f, mirror);
}

// Polling is enough to complete a load, since the acquire both starts it and takes the placement
// when the record is ready.
int IsRobotPictureNumberLoading(int32_t n) {
    const PictureSlot* slot = AcquireRobotPictureSlot(n);
    if (slot == nullptr || RobotRecords().IsFailed(slot->record)) return -1;
    return slot->loaded != 0 ? 0 : 1;
}

int IsRobotPictureLoading(const RobotObject* robot) {
    if (robot == nullptr || robot->definition == nullptr) return -2;
    return IsRobotPictureNumberLoading(robot->definition->pictureNumber);
}

// Forgets the records without releasing them, so the pool must be reset as well, as
// TearDownStatusPictures does afterwards.
void ResetRobotPictureSlots() {
    for (PictureSlot& slot : g_robots.slots) slot = PictureSlot{};
    g_robots.eviction = 0;
}

void LoadRobotPictureTable() {
    ImagePoolBackend& backend = GetImagePoolBackend();
    LoadResult file{};
    // The default archive holds the table as well as the default picture. A failed load returns
    // before there is a buffer to free; a refused table still reaches FreeFile.
    if (backend.LoadNow(kRobotDefaultArchive, "ID65535", -1, &file) != 0) return;
    if (file.buffer == nullptr || !g_robots.table.Read({file.buffer, file.size})) {
        std::fputs("status pictures: the robot picture table is refused; every robot takes the default picture\n",
                   stderr);
    }
    backend.FreeFile(&file);
}

// The index is not checked; i must be 0 to 3.
const PictureSlot& RobotPictureSlot(int i) { return g_robots.slots[static_cast<std::size_t>(i)]; }
RobotPictureTable& GetRobotPictureTable() { return g_robots.table; }

void ResetRobotPicturesForTest() {
    ResetRobotPictureSlots();
    g_robots.table.Clear();
}

// ---- the intermission resource hooks ----

void StartUpStatusPictures() {
    LoadStatusPictureSets();
    LoadRobotPictureTable();
    LoadFixedImages();
}

void UpdateStatusPictures() {
    ReleaseIdlePictureSlots();
    UpdateImagePools();
}

// The slots go before the pools because they hold record numbers that mean nothing once the pools
// are reset.
void TearDownStatusPictures() {
    ResetCharacterPictureSlots();
    ResetRobotPictureSlots();
    ResetPictureTint();
    ResetImagePools();
}
