// The character-picture cache: the set lookup, the slots and their placement, and the draw that picks the plain or
// the composited path.
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"

#include "app/progress/game_progress.h"
#include "data/pilot_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using pelk::DrawConfig;
namespace pf = picturefield;
namespace pic = pictureflag;
namespace opt = pictureoption;

// Redirects and alternatives come from the set data and could lead back to themselves. Depths 0 to
// 4 may follow one each, so after five steps no further redirect or alternative is followed.
constexpr int kMaxLookupDepth = 5;
// When the cache is full, up to this many slots are freed in one go, so the next few new pictures
// find room without another eviction pass.
constexpr int kSlotsFreedWhenFull = 16;
constexpr int kIdleFramesBeforeWholeRelease = 10;
constexpr const char* kPictureFolder = "data\\StatusImage\\";

// Built-in rows, stored as pilot ids and turned into picture numbers when the sets are loaded.
struct FlagSubstitution {
    uint32_t from, to;
    int32_t gameFlag;
    uint32_t kind;
};
// A row applies while its game flag is non-zero and when the request's kind bits equal the row's
// kind; other kinds of the same picture keep their number.
constexpr std::array<FlagSubstitution, 4> kFlagSubstitutions = {{{0x87B00209u, 0x87B00309u, 14, 0x20},
                                                                 {0x87C00109u, 0x87C00209u, 15, 0x20},
                                                                 {0x87E00109u, 0x87E00209u, 17, 0x20},
                                                                 {0x87F00009u, 0x87F00109u, 16, 0x20}}};

struct VariantSubstitution {
    uint32_t from, to;
    int32_t variant;
    uint32_t kind;
};
// Applies to variant 12 of the picture alone, and to requests whose kind bits are 0x10.
constexpr VariantSubstitution kVariantSubstitution{0xCA400018u, 0xBEC00018u, 12, 0x10};

struct PositionOffset {
    uint32_t picture;
    int16_t x, y;
    int32_t variant;
    uint32_t layout;
};
// Picture, variant and layout must all match. The first row, for example, moves its picture 80 to
// the left and 320 down in layout 1 with variant 0 and has no effect in other layouts.
constexpr std::array<PositionOffset, 4> kPositionOffsets = {{{0x9BB00013u, -80, 320, 0, 1},
                                                             {0xC8F0001Au, -80, 320, 0, 1},
                                                             {0xC8F0011Au, -80, 320, 0, 1},
                                                             {0xC0D00018u, 200, 200, 0, 3}}};

// Layouts 1..10.
constexpr std::array<int16_t, 10> kLayoutX = {224, -480, 0, 480, 16, 224, 704, 1184, 1210, 1578};
// Layout n is found at index n - 1 in both tables, so layout 2 starts at x -480, y 0. Layout 11
// has no entry and keeps the caller's position.
constexpr std::array<int16_t, 10> kLayoutY = {856, 0, 0, 0, 392, 120, 120, 120, 532, 712};

// The rows as picture numbers (-1: not converted yet, matching nothing).
struct ConvertedRows {
    // The arrays run parallel to the built-in tables: index k here belongs to row k there.
    std::array<int32_t, 4> flagFrom{-1, -1, -1, -1};
    std::array<int32_t, 4> flagTo{-1, -1, -1, -1};
    int32_t variantFrom = -1;
    int32_t variantTo = -1;
    std::array<int32_t, 4> offsetPicture{-1, -1, -1, -1};
};

// A slot is free while its record is negative. The slot holds the request as finally resolved,
// with its own id, variant, options and placement, which can differ from what the caller asked
// for.
struct CharacterCache {
    std::array<PictureSlot, kCharacterPictureSlots> slots{};
    PictureSetTable sets;
    ConvertedRows rows;
};

CharacterCache g_cache;

uint32_t Kind(uint32_t flags) { return flags & pic::kKindMask; }
uint32_t Layout(uint32_t flags) { return flags & pic::kLayoutMask; }
// One field carries two values: the nesting depth in the top byte and the default-picture marker
// in the lowest. The shift is unsigned so that a large depth does not turn negative.
int32_t Depth(const DrawConfig& r) {
    return static_cast<int32_t>(static_cast<uint32_t>(r.pair[pf::kMarkerBytes]) >> 24);
}
int32_t Marker(const DrawConfig& r) { return r.pair[pf::kMarkerBytes] & 0xFF; }
// Replaces the lowest byte and keeps the depth: 0x02000000 with marker 1 becomes 0x02000001.
void SetMarker(DrawConfig& r, int32_t marker) {
    r.pair[pf::kMarkerBytes] = static_cast<int32_t>((static_cast<uint32_t>(r.pair[pf::kMarkerBytes]) & ~0xFFu) |
                                                    static_cast<uint32_t>(marker & 0xFF));
}

// A copy of a request one level deeper.
DrawConfig Nested(const DrawConfig& request) {
    // Lookup changes the request it is given, so each nested step works on a copy and the caller's
    // id, variant and flags stay untouched by it. A marker field of 0x01000000 becomes 0x02000000.
    DrawConfig copy = request;
    const uint32_t depth = static_cast<uint32_t>(Depth(request) + 1) & 0xFF;
    copy.pair[pf::kMarkerBytes] =
        static_cast<int32_t>((static_cast<uint32_t>(request.pair[pf::kMarkerBytes]) & 0x00FFFFFFu) | depth << 24);
    return copy;
}

ImageRecordPool& Pool() { return GetStatusPicturePool(); }

// Forgets the record number without releasing the record, so callers that want it released must do
// that first.
void ResetSlot(PictureSlot& slot) { slot = PictureSlot{}; }

// Returns a slot without a record if there is one. Otherwise it releases up to 16 idle records and
// returns the last slot freed, leaving the others free for later requests. The result is null when
// every record is busy.
PictureSlot* FindFreePictureSlot() {
    for (PictureSlot& slot : g_cache.slots) {
        if (slot.record < 0) return &slot;
    }
    PictureSlot* last = nullptr;
    int freed = 0;
    for (PictureSlot& slot : g_cache.slots) {
        if (freed == kSlotsFreedWhenFull) break;
        if (!Pool().IsIdle(slot.record)) continue;
        Pool().Release(slot.record);
        ResetSlot(slot);
        last = &slot;
        ++freed;
    }
    return last;
}

// The placement of a ready record for a request: from its DIF, else the kind's default.
DifRecord ChoosePlacement(int record, uint32_t flags) {
    const LoadResult* dif = Pool().GetDifFile(record);
    const int chosen = ChooseDifRecord(flags);
    DifRecord placement = DefaultDifRecord(Kind(flags));
    if (dif != nullptr && dif->buffer != nullptr && dif->size != 0 && chosen != 0) {
        // Read into a separate record, so that a failed read leaves the default placement whole.
        DifRecord read;
        if (ReadCharacterDif(std::span<const uint8_t>(dif->buffer, dif->size), chosen, read)) placement = read;
    }
    return placement;
}

// False while the record is not ready.
bool TakeFirstReady(PictureSlot& slot, const DrawConfig& request) {
    if (!Pool().IsReady(slot.record)) {
        Pool().Touch(slot.record);
        return false;
    }
    // The placement is read from the file data that Lookup asked the pool to keep, so it must be
    // taken before ReleaseFileData.
    const DifRecord placement = ChoosePlacement(slot.record, request.flags);
    CopyPlacement(slot.dif, &placement);
    Pool().ReleaseFileData(slot.record);
    DrawConfig& c = slot.request;
    c.flags = request.flags;
    const auto value = [&](std::size_t k) { return static_cast<float>(slot.dif.values[k]); };
    const float textureWidth = value(difvalue::kTextureWidth);
    const float textureHeight = value(difvalue::kTextureHeight);
    c.At(pf::kTextureWidth).Set(textureWidth);
    c.At(pf::kTextureHeight).Set(textureHeight);
    c.At(DrawConfig::kWidth).Set(value(difvalue::kSourceWidth));
    c.At(DrawConfig::kHeight).Set(value(difvalue::kSourceHeight));
    // The source rectangle is stored as fractions of the texture, while width and height keep
    // their size in pixels: a source x of 256 in a texture 1024 wide becomes 0.25.
    c.At(DrawConfig::kSourceX).Set(value(difvalue::kSourceX) / textureWidth);
    c.At(DrawConfig::kSourceY).Set(value(difvalue::kSourceY) / textureHeight);
    c.At(DrawConfig::kSourceWidth).Set(value(difvalue::kSourceWidth) / textureWidth);
    c.At(DrawConfig::kSourceHeight).Set(value(difvalue::kSourceHeight) / textureHeight);
    // A negative width flips the picture. This happens once, when the slot is filled; Refresh
    // leaves the width alone, as negating it again would undo the flip.
    if ((c.pair[pf::kOptions] & opt::kMirror) != 0) c.At(DrawConfig::kWidth).Set(-c.Value(DrawConfig::kWidth));
    slot.loaded = 1;
    return true;
}

// Brings a loaded slot up to date with the current request. The position is computed from the
// request and the placement offset each time, not from the slot's old position, so repeated calls
// do not make the picture drift.
void Refresh(PictureSlot& slot, const DrawConfig& request) {
    DrawConfig& c = slot.request;
    c.flags = request.flags;
    const float offsetX = static_cast<float>(slot.dif.values[difvalue::kOffsetX]);
    float x = offsetX + request.Value(DrawConfig::kX);
    float y = static_cast<float>(slot.dif.values[difvalue::kOffsetY]) + request.Value(DrawConfig::kY);
    for (const DrawConfig::Slot s : {pf::kBrightness, DrawConfig::kScale, DrawConfig::kAlpha}) {
        c.At(s).Set(request.Value(s));
    }
    c.words[pf::kVirtualScreen] = request.words[pf::kVirtualScreen];
    c.kind = request.kind;
    c.word = request.word;
    int32_t& options = c.pair[pf::kOptions];
    if ((options & opt::kMirror) != 0) {
        if (Kind(c.flags) == pic::kWhole) {
            // Outside layout 1 the offset is measured from the right edge of a 1920-wide area.
            // With a request x of -480 and an offset of 100, x is first -380, then gains 1720 and
            // ends at 1340, which is -480 + 1920 - 100.
            x += Layout(c.flags) == 1 ? -2 * offsetX : 1920 - 2 * offsetX;
        } else if (Kind(c.flags) == pic::kCloseUp) {
            // The same reflection inside a close-up 512 wide: a request x of 224 with an offset of
            // 40 gives 264 + 432 = 696, which is 224 + 512 - 40.
            x += 512 - 2 * offsetX;
        }
    }
    if ((options & opt::kComposite) != 0 || (request.flags & pic::kComposite) != 0) {
        c.flags |= pic::kComposite;
    } else {
        c.flags &= ~pic::kComposite;
    }
    for (std::size_t k = 0; k < kPositionOffsets.size(); ++k) {
        const PositionOffset& row = kPositionOffsets[k];
        // The slot's id is the number after substitutions and redirects, so rows match the picture
        // that is shown, not the one first asked for.
        if (g_cache.rows.offsetPicture[k] == c.id && row.layout == Layout(c.flags) && row.variant == c.secondId) {
            x += row.x;
            y += row.y;
            break;
        }
    }
    c.At(DrawConfig::kX).Set(x);
    c.At(DrawConfig::kY).Set(y);
    const uint32_t layout = Layout(c.flags);
    // A mirrored picture has a negative width, so this sum is its left edge; otherwise it is the
    // right edge. Truncation means 1240.9 does not pass but 1241 does.
    if (layout == 2 && std::trunc(c.Value(DrawConfig::kWidth) + x) > 1240) options |= opt::kDecorations;
    if (layout == 3) options = opt::kDecorations;
    if (layout == 4 && std::trunc(x) < 680) options |= opt::kDecorations;
    Pool().Touch(slot.record);
}

// Finds or starts the picture for a request. Substitutions come first, since slots are stored
// under the substituted number; then the cache is searched, and on a miss the set data picks the
// archive and image to load. The request may be changed on the way. A returned slot can still be
// loading, so callers check loaded; null means there is no slot, no record or no usable kind.
PictureSlot* Lookup(DrawConfig& request) {
    const uint32_t kind = Kind(request.flags);
    for (std::size_t k = 0; k < kFlagSubstitutions.size(); ++k) {
        const FlagSubstitution& row = kFlagSubstitutions[k];
        // The target must have been converted as well, or the request would be given the number
        // -1. The first matching row ends the search.
        if (g_cache.rows.flagFrom[k] == request.id && g_cache.rows.flagTo[k] >= 0 && row.kind == kind &&
            GameFlagGet(row.gameFlag) != 0) {
            request.id = g_cache.rows.flagTo[k];
            break;
        }
    }
    if (request.id == g_cache.rows.variantFrom && g_cache.rows.variantTo >= 0 && kind == kVariantSubstitution.kind &&
        request.secondId == kVariantSubstitution.variant) {
        request.id = g_cache.rows.variantTo;
    }
    for (PictureSlot& slot : g_cache.slots) {
        if (slot.record < 0 || slot.request.id != request.id || slot.request.secondId != request.secondId) continue;
        // The XOR leaves the flag bits that differ, and those under the key mask decide. Requests
        // that differ in other bits share a slot, and Refresh takes over the new flags.
        if (((slot.request.flags ^ request.flags) & pic::kSlotKeyMask) != 0) continue;
        // If the record becomes ready during this call, the slot is filled and then refreshed at
        // once, so the same call can already draw it.
        if (slot.loaded == 0 && !TakeFirstReady(slot, request)) return &slot;
        Refresh(slot, request);
        return &slot;
    }
    PictureSlot* free = FindFreePictureSlot();
    if (free == nullptr) return nullptr;
    const PictureSetRow& row = g_cache.sets.Row(request.id);
    const int32_t depth = Depth(request);
    if (row.entry != nullptr && row.entry->redirect >= 0) {
        if (depth >= kMaxLookupDepth) {
            request.flags = 0;
            return nullptr;
        }
        // The redirected number goes through the whole lookup again, including substitutions and
        // the cache search, so it shares a slot with direct requests for that picture.
        DrawConfig copy = Nested(request);
        copy.id = row.entry->redirect;
        return Lookup(copy);
    }
    std::span<const PictureListElement> list;
    const char* archive = nullptr;
    bool withDif = false;
    if (kind == pic::kWhole || kind == pic::kCloseUp) {
        // Whole pictures and close-ups come from the same list and archive and differ in their
        // placement, which is why both load a DIF and faces do not.
        list = row.whole;
        archive = row.wholeArchive;
        withDif = true;
    } else if (kind == pic::kFace) {
        list = row.faces;
        archive = row.faceArchive;
    } else {
        return nullptr;
    }
    int32_t& options = request.pair[pf::kOptions];
    // Options are rebuilt from the set entry on each miss, so whatever the caller had in this
    // field is discarded.
    options = 0;
    if (row.entry != nullptr) {
        const uint32_t layout = Layout(request.flags);
        // Layouts 2 and 6 show the picture mirrored unless bit 1 of the entry's flags is set.
        if ((layout == 2 || layout == 6) && (row.entry->flags & 1) == 0) options |= opt::kMirror;
        if ((row.entry->flags & 2) != 0) options |= opt::kComposite;
    }
    int32_t image = -1;
    for (const PictureListElement& element : list) {
        if (element.variant != request.secondId) continue;
        // An alternative that names another variant sends the lookup there. One that is negative
        // or equal to the requested variant means the element's own image is used. At the depth
        // limit the image stays -1 and the fallback below takes over.
        if (element.alternative >= 0 && element.alternative != request.secondId) {
            if (depth < kMaxLookupDepth) {
                DrawConfig copy = Nested(request);
                copy.secondId = element.alternative;
                return Lookup(copy);
            }
        } else {
            image = element.image;
        }
        // The first element of the requested variant decides; later duplicates are not looked at.
        break;
    }
    char path[64];
    if (row.entry != nullptr && archive != nullptr && archive[0] != '\0' && !list.empty() && image >= 0) {
        // The folder takes 17 of the 64 bytes, which leaves 46 for the archive name before
        // snprintf cuts it.
        std::snprintf(path, sizeof path, "%s%s", kPictureFolder, archive);
    } else if (request.secondId != 0) {
        // A variant without an image falls back to variant 0, and if that has none either, to the
        // default picture below. A missing variant 7, for instance, is looked up again as 0 and
        // then loads image 0 of the default archive.
        DrawConfig copy = Nested(request);
        copy.secondId = 0;
        return Lookup(copy);
    } else {
        image = 0;
        std::snprintf(path, sizeof path, "%s%s", kPictureFolder, withDif ? "FB00.cpk" : "FF00.cpk");
        // Recorded in both the flags and the marker, because DrawCharacterPicture compares the
        // caller's flags with the marker copied into the slot.
        request.flags |= pic::kDefaultChosen;
        SetMarker(request, 1);
    }
    const int record = withDif ? Pool().RequestWithDif(path, image, nullptr) : Pool().Request(path, image, nullptr);
    // The slot has not been written yet, so it simply stays free when the pool gives no record.
    if (record < 0) return nullptr;
    free->record = record;
    free->loaded = 0;
    free->request = request;
    free->dif = DifRecord{};
    // Keeps the file data until TakeFirstReady has read the placement and releases it.
    Pool().KeepFileData(record);
    return free;
}

}  // namespace

// ---- requests ----

void SetPictureRequest(DrawConfig& request, int32_t picture, int32_t variant, uint32_t flags, float x, float y,
                       float depth, float scale, float alpha, float brightness) {
    // Keeps the low 16 bits, so 0x12345 becomes 0x2345 and a negative number cannot match the -1
    // of an unconverted row.
    request.id = picture & 0xFFFF;
    request.secondId = variant;
    request.At(DrawConfig::kX).Set(x);
    request.At(DrawConfig::kY).Set(y);
    request.At(DrawConfig::kDepth).Set(depth);
    request.At(DrawConfig::kScale).Set(scale);
    // Comes last because layouts 1 to 10 replace the x and y set above.
    ApplyPictureLayout(request, flags, alpha, brightness);
}

// The preset flags replace the caller's alpha or brightness with 0.75 instead of multiplying it.
// If no operation flag is set, the request keeps its kind; if several are, 12 goes before 8 and 8
// before 7.
void ApplyPictureLayout(DrawConfig& request, uint32_t flags, float alpha, float brightness) {
    request.At(DrawConfig::kAlpha).Set((flags & pic::kAlphaPreset) != 0 ? 0.75f : alpha);
    request.At(pf::kBrightness).Set((flags & pic::kBrightnessPreset) != 0 ? 0.75f : brightness);
    if ((flags & (pic::kOperation12Twice | pic::kOperation12Once)) != 0) {
        request.kind = 12;
    } else if ((flags & pic::kOperation8) != 0) {
        request.kind = 8;
    } else if ((flags & pic::kOperation7) != 0) {
        request.kind = 7;
    }
    const uint32_t layout = Layout(flags);
    if (layout >= 1 && layout <= 11) {
        // Layouts 5 to 8 are close-ups, while 1 to 4 and 9 to 11 are whole pictures, so callers
        // that pass a layout need not add the kind bits.
        flags |= pic::kLayoutApplied | (layout >= 5 && layout <= 8 ? pic::kCloseUp : pic::kWhole);
        if (layout <= 10) {
            request.At(DrawConfig::kX).Set(kLayoutX[layout - 1]);
            request.At(DrawConfig::kY).Set(kLayoutY[layout - 1]);
        }
    }
    request.flags = flags;
}

// Clears the marker before the lookup, so that a reused request does not carry over the default
// mark from an earlier call.
PictureSlot* AcquireCharacterPictureSlot(DrawConfig& request) {
    SetMarker(request, 0);
    return Lookup(request);
}

// 0 means that a slot exists, not that its picture has finished loading.
int RequestCharacterPicture(DrawConfig& request) { return AcquireCharacterPictureSlot(request) != nullptr ? 0 : -1; }

// Returns -1 while the picture is loading or has no slot, so the caller can call again each frame
// until it appears. What is drawn is the slot's request, since that one holds the source rectangle
// and the adjusted position.
int DrawCharacterPicture(DrawConfig& request) {
    if (request.flags == 0) return 0;
    PictureSlot* slot = AcquireCharacterPictureSlot(request);
    if (slot == nullptr || slot->loaded == 0) return -1;
    // A request still flagged from falling back to the default picture counts as done here without
    // drawing, provided its slot is marked as holding that default.
    if ((request.flags & pic::kDefaultChosen) != 0 && Marker(slot->request) != 0) return 0;
    if ((slot->request.flags & pic::kComposite) != 0 || Kind(slot->request.flags) != pic::kFace) {
        return DrawPictureComposited(slot->record, slot->request);
    }
    return Pool().DrawWithConfig(slot->record, slot->request);
}

// The request is rebuilt on each call, so an id or flag that the lookup changes does not carry
// over to the next frame.
int DrawPicture(int32_t picture, int32_t variant, uint32_t flags, float x, float y, float depth, float scale,
                float alpha, float brightness) {
    DrawConfig request;
    SetPictureRequest(request, picture, variant, flags, x, y, depth, scale, alpha, brightness);
    return DrawCharacterPicture(request);
}

int DrawFacePicture(int32_t picture, int32_t variant, float x, float y, float depth, float scale, float alpha,
                    float brightness) {
    return DrawPicture(picture, variant, pic::kFace, x, y, depth, scale, alpha, brightness);
}

int DrawPilotFacePicture(int32_t pilotId, int32_t variant, float x, float y, float depth, float scale, float alpha,
                         float brightness) {
    return DrawFacePicture(GetPilotPictureNumber(pilotId), variant, x, y, depth, scale, alpha, brightness);
}

int DrawPilotPicture(int32_t pilotId, int32_t variant, uint32_t flags, float x, float y, float depth, float scale,
                     float alpha, float brightness) {
    return DrawPicture(GetPilotPictureNumber(pilotId), variant, flags, x, y, depth, scale, alpha, brightness);
}

// Starts the load without drawing. The zero position and unit scale do not last, because a draw
// refreshes the slot with its own values first.
int PrefetchPicture(int32_t picture, int32_t variant, uint32_t flags) {
    DrawConfig request;
    SetPictureRequest(request, picture, variant, flags, 0, 0, 0, 1, 1, 1);
    return RequestCharacterPicture(request);
}

int PrefetchPilotPicture(int32_t pilotId, int32_t variant, uint32_t flags) {
    return PrefetchPicture(GetPilotPictureNumber(pilotId), variant, flags);
}

// Answers 0 when loaded, 1 while loading and -1 on failure or without a slot. Asking also starts
// the load and fills the slot once the record is ready, so polling this is enough to bring a
// picture in.
int RequestPilotPictureState(int32_t pilotId, int32_t variant, uint32_t flags) {
    DrawConfig request;
    SetPictureRequest(request, GetPilotPictureNumber(pilotId), variant, flags, 0, 0, 0, 1, 1, 1);
    const PictureSlot* slot = AcquireCharacterPictureSlot(request);
    // Tested before loaded, because a failed record would otherwise be reported as still loading.
    if (slot == nullptr || Pool().IsFailed(slot->record)) return -1;
    return slot->loaded != 0 ? 0 : 1;
}

// Runs the layout on an empty request to read back its position: layout 6 gives 224, 120. Layout
// 11 and values outside the table give 0, 0, and the size is 512 by 512 for every layout.
void GetPictureLayoutOrigin(uint32_t flags, float& x, float& y, float& w, float& h) {
    DrawConfig request;
    request.At(DrawConfig::kX).Set(0);
    request.At(DrawConfig::kY).Set(0);
    ApplyPictureLayout(request, flags, 1, 1);
    x = request.Value(DrawConfig::kX);
    y = request.Value(DrawConfig::kY);
    w = 512;
    h = 512;
}

// The name lookup answers an unknown id with the first pilot's record: only the pilot's own record counts here.
int32_t GetPilotPictureNumber(int32_t pilotId) {
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    // The cast keeps the number within 0 to 65535, the same range SetPictureRequest produces. 0
    // stands for a pilot without a record of its own.
    return record != nullptr && record->pilotId == pilotId ? static_cast<uint16_t>(record->sortValue) : 0;
}

// Applies the same flag table as Lookup without touching a slot, but not the variant substitution,
// as no variant is passed in.
int32_t SubstitutePictureNumber(int32_t picture, uint32_t kind) {
    const int32_t number = picture & 0xFFFF;
    for (std::size_t k = 0; k < kFlagSubstitutions.size(); ++k) {
        const FlagSubstitution& row = kFlagSubstitutions[k];
        if (g_cache.rows.flagFrom[k] == number && g_cache.rows.flagTo[k] >= 0 && row.kind == kind &&
            GameFlagGet(row.gameFlag) != 0) {
            return g_cache.rows.flagTo[k];
        }
    }
    return number;
}

// A width of 240 is scale 1, so 120 gives 0.5.
float PictureScaleFromWidth(float width) { return width / 240.0f; }

// ---- frame and lifecycle ----

void ReleaseIdlePictureSlots() {
    for (PictureSlot& slot : g_cache.slots) {
        if (slot.record < 0) continue;
        const uint32_t kind = Kind(slot.request.flags);
        // Pictures still loading are skipped, and a ready one must have been idle for at least 11
        // frames.
        if (!Pool().IsReady(slot.record) || Pool().GetIdleFrames(slot.record) <= kIdleFramesBeforeWholeRelease) {
            continue;
        }
        // Faces are kept however long they are idle; they leave when FindFreePictureSlot needs
        // room or the slots are reset.
        if (kind != pic::kWhole && kind != pic::kCloseUp) continue;
        // The release has to be requested before the reset, which wipes the record number.
        Pool().RequestRelease(slot.record);
        ResetSlot(slot);
    }
}

// Empties the slots without releasing their records in the pool; that is left to the caller.
void ResetCharacterPictureSlots() {
    for (PictureSlot& slot : g_cache.slots) ResetSlot(slot);
}

void LoadStatusPictureSets() {
    ImagePoolBackend& backend = GetImagePoolBackend();
    LoadResult list{};
    if (backend.LoadNow("data\\StatusImage\\FSET.cpk", nullptr, 0, &list) != 0) return;
    std::vector<std::string> names;
    const bool listed = list.buffer != nullptr && ReadPictureSetList({list.buffer, list.size}, names);
    // The names have been copied into strings by now, so the list's buffer can go, whether or not
    // it was accepted.
    backend.FreeFile(&list);
    if (!listed) {
        std::fputs("status pictures: the set list FSET.cpk is refused; every picture takes its default\n", stderr);
    }
    for (const std::string& name : names) {
        LoadResult set{};
        const std::string path = kPictureFolder + name;
        // A set file that fails to load is skipped and the remaining ones are still read.
        if (backend.LoadNow(path.c_str(), nullptr, 0, &set) != 0) continue;
        auto file = std::make_unique<PictureSetFile>();
        if (set.buffer != nullptr && ReadPictureSetFile({set.buffer, set.size}, *file)) {
            g_cache.sets.Add(std::move(file));
        } else {
            std::fprintf(stderr, "status pictures: the set file %s is refused\n", path.c_str());
        }
        // The buffer is freed while the parsed set stays in the table, so ReadPictureSetFile must
        // not leave pointers into it.
        backend.FreeFile(&set);
    }
    ConvertPictureRows();
}

// Has to run when the pilot records can be found: rows converted earlier become -1, and their
// substitutions and offsets stay without effect until the next conversion.
void ConvertPictureRows() {
    // A pilot the master data does not hold converts to -1, which no picture number matches.
    const auto convert = [](uint32_t pilotId) {
        const int32_t number = GetPilotPictureNumber(static_cast<int32_t>(pilotId));
        return number != 0 ? number : -1;
    };
    ConvertedRows& rows = g_cache.rows;
    for (std::size_t k = 0; k < kFlagSubstitutions.size(); ++k) {
        rows.flagFrom[k] = convert(kFlagSubstitutions[k].from);
        rows.flagTo[k] = convert(kFlagSubstitutions[k].to);
    }
    rows.variantFrom = convert(kVariantSubstitution.from);
    rows.variantTo = convert(kVariantSubstitution.to);
    for (std::size_t k = 0; k < kPositionOffsets.size(); ++k) {
        rows.offsetPicture[k] = convert(kPositionOffsets[k].picture);
    }
}

void LoadFixedImages() {
    ImageRecordPool& fixed = GetFixedImagePool();
    // Image 0 in use means the set was loaded before, so repeated calls do nothing.
    if (fixed.IsInUse(0)) return;
    // Pending loads are finished before the blocking ones start, and the caller is held up until
    // the last image is in.
    GetImagePoolBackend().WaitLoads();
    for (int32_t n = 0; n < fixed.Count(); ++n) fixed.LoadBlocking("data\\StatusImage\\FM00.cpk", n, nullptr);
}

// The index is not checked and must lie within 0 to kCharacterPictureSlots - 1.
const PictureSlot& CharacterPictureSlot(int i) { return g_cache.slots[static_cast<std::size_t>(i)]; }
PictureSetTable& GetPictureSetTable() { return g_cache.sets; }

void ResetCharacterPicturesForTest() {
    ResetCharacterPictureSlots();
    g_cache.sets.Clear();
    // Puts the rows back to -1, so no substitution or offset applies until ConvertPictureRows runs
    // again.
    g_cache.rows = ConvertedRows{};
    ResetPictureTint();
}
