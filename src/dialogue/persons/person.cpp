/*
 * Loads, presents and draws the speaking person of a message line. SetPerson stores the line and
 * queues the action; the caller then polls Update, which walks the step chain from picture request
 * to speaker focus, and no new line is accepted until that ends. On the way ConfigureDisplay turns
 * the kind flags into a face draw and a colour preset, and Draw builds its record from these. The
 * two derived classes supply the preset rows, layout rectangles, monitor frames and focus
 * behaviour, while a shared person set holds the objects and remembers who was last shown in each
 * place.
 */
#include "dialogue/persons/person.h"

#include <algorithm>

#include "app/files/file_loader.h"
#include "data/scenario/raw_bust_data.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/message_adapters.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person_services.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/windows/draw_misc.h"
#include "draw2d/renderer2d.h"
#include "script/speaker_focus.h"

namespace vela::mt {

// The preset rows further down name these entries by index, so the order must stay even where
// values repeat (P0 and P4). The fourth value caps the opacity during and after the fade-in.
// Persons keep pointers into this table.
const std::array<ColourPreset, kColourPresetCount> kColourPresets{{
    {128, 128, 128, 255},  // P0
    {24, 207, 24, 255},    // P1
    {0, 0, 0, 255},        // P2
    {0, 0, 0, 160},        // P3
    {128, 128, 128, 255},  // P4
    {0, 0, 0, 255},        // P5
    {0, 0, 0, 255},        // P6
    {0, 0, 0, 255},        // P7
    {24, 207, 24, 255},    // P8
    {24, 207, 24, 255},    // P9
    {0, 0, 0, 160},        // P10
}};

namespace {

// The lower place of the story-demo window: persons of place 0 drawn while it shows are moved down with it.
constexpr int16_t kLowerWindowShift = 360;

}  // namespace

// The second value of each step is the chain index to go to next, with -1 ending the action.
// Inserting a step therefore means renumbering the ones after it.
Person::Person() : bust_(std::make_unique<RawBustData>()) {
    chain_ = {{
        {&Person::WaitLoaderIdle, 1},
        {&Person::RequestPicture, 2},
        {&Person::WaitPicture, 3},
        {&Person::Pass, 4},
        {&Person::ConfigureDisplay, 5},
        {&Person::RunStartFocus, 6},
        {&Person::WaitFocus, -1},
        {nullptr, -1},
    }};
}

// Defined here because the unique_ptr member needs the complete RawBustData, which the header only
// forward-declares.
Person::~Person() = default;

// action_ is an index into the chain, so swapping chains during an action would continue it at the
// same index of the new one. Call this while idle.
void Person::UsePortraitAction() {
    chain_ = {{
        {&Person::WaitLoaderIdle, 1},
        {&Person::RequestPicture, 2},
        {&Person::WaitPicture, 3},
        {&Person::RunPictureReady, -1},
        {nullptr, -1},
    }};
}

// Unlike SetPerson, this selects no preset, and the portrait chain has no ConfigureDisplay step,
// so a derived class using that chain must choose both preset and face draw before Draw can show
// anything.
bool Person::BeginPortrait(int32_t personId, int32_t faceId) {
    if (IsActionRunning()) return false;
    SetFlag(kVisible, false);
    place_ = 0;
    positionCode_ = 0;
    kindFlags_ = 0;
    personId_ = personId;
    faceId_ = static_cast<int16_t>(faceId);
    action_ = 0;
    return true;
}

bool Person::SetPerson(int32_t place, int32_t personId, int32_t faceId, int32_t position, int32_t kindFlags,
                       int32_t colourKey) {
    if (IsActionRunning()) return false;
    MtA::PersonFactoryLike* set = MtA::PersonFactoryLike::Instance();
    // Must be read before SetLastShown below overwrites the entry; otherwise the ids would always
    // match and no person would fade in. A second line by the same person in the same place
    // appears without a fade.
    SetFlag(kFadeInWanted, personId != set->LastShown(place) && (kindFlags & kKindNoFade) == 0);
    place_ = place;
    personId_ = personId;
    faceId_ = static_cast<int16_t>(faceId);
    positionCode_ = position;
    kindFlags_ = kindFlags;
    colourKey_ = colourKey;
    action_ = 0;
    // Needs place_ already stored, since the preset is picked by place.
    SelectNormalPreset();
    set->SetLastShown(place, personId);
    return true;
}

// The fade-in, all-lit and active-speaker flags survive, as do preset, face draw, alpha and colour
// key. Kind flags of -1 have every bit set, which is why IsMonitorStyle tests for -1 first.
void Person::Reset() {
    flags_ &= ~(0x04 | 0x08 | 0x10 | 0x20 | 0x40);
    place_ = kNoPlace;
    personId_ = -1;
    faceId_ = -1;
    positionCode_ = -1;
    kindFlags_ = -1;
    action_ = -1;
}

// A place outside the row, such as 4, also keeps the current preset. A person that never received
// one still has a null preset, and Draw then returns 3.
void Person::SelectPresetByPlace(const std::array<int8_t, 4>& row) {
    if (place_ < 0 || place_ >= static_cast<int32_t>(row.size())) return;
    const int8_t preset = row[static_cast<std::size_t>(place_)];
    if (preset >= 0) preset_ = &kColourPresets[static_cast<std::size_t>(preset)];
}

// Several steps can run in one call. With an idle loader, the first call runs steps 0 and 1 and
// stops at the frame break after the request; once the picture is in, a later call runs steps 2 to
// 6, ending there if the focus is already done.
int32_t Person::Update() {
    while (action_ >= 0) {
        const ActionStep& step = chain_[static_cast<std::size_t>(action_)];
        const int32_t result = (this->*step.function)();
        if (result == kStepNextFrame) {
            action_ = step.next;
            return action_ >= 0 ? kUpdateRunning : kUpdateFinished;
        }
        if (result == kStepStay || result == kStepRetry) return kUpdateRunning;
        // An unknown result aborts, and an immediate step without a successor completes. Both
        // report kUpdateFinished, so the caller cannot tell them apart by the result.
        if (result != kStepNextNow || step.next < 0 || chain_[static_cast<std::size_t>(step.next)].function == nullptr) {
            action_ = -1;
            return kUpdateFinished;
        }
        action_ = step.next;
    }
    return kUpdateIdle;
}

int32_t Person::WaitLoaderIdle() { return IsFileLoadBusy() == 0 ? kStepNextNow : kStepStay; }

int32_t Person::RequestPicture() {
    // A line without a person code has no picture to load: a request for it would be refused on every frame.
    if (personId_ == kNoPerson) return kStepNextFrame;
    // With an active pool nothing is requested here; the step repeats each frame until the pool
    // has a handle for this person and face. The handle alone is enough, loaded or not.
    if (MtA::PoolRawBustData::IsPoolActive()) {
        return MtA::PoolRawBustData::Instance()->FindBust(personId_, faceId_) != nullptr ? kStepNextFrame
                                                                                          : kStepRetry;
    }
    // Checked again because a retry re-enters this step on a later frame without passing
    // WaitLoaderIdle, and the loader may be busy by then.
    if (IsFileLoadBusy() != 0) return kStepStay;
    const int32_t kind = GetPersonKind();
    int32_t frameId = 0;
    if (!GetFrameId(positionCode_, frameId, kind, kindFlags_)) return kStepRetry;
    const rask::mt::FaceStyle style{frameId, static_cast<uint8_t>(kind)};
    // A refused or failed request goes on as well: the wait sees that nothing will arrive, the line shows without
    // its picture (asking again on every frame would hold it forever).
    bust_->Request(personId_, faceId_, &style);
    return kStepNextFrame;
}

// The early exit mirrors RequestPicture: in both cases this person's own bust_ was never asked for
// a picture, so waiting on it could hold the line forever.
int32_t Person::WaitPicture() {
    if (personId_ == kNoPerson || MtA::PoolRawBustData::IsPoolActive()) return kStepNextNow;
    int32_t channel = 0;
    if (!GetPortraitChannel(place_, channel)) return 3;  // no channel: the action is abandoned
    return bust_->IsLoaded(channel) || bust_->LoadFailed() ? kStepNextNow : kStepStay;
}

int32_t Person::Pass() { return kStepNextNow; }

// Sets only the pending flag; kVisible, which Draw tests, is left as it was.
int32_t Person::ConfigureDisplay() {
    alpha_ = !Has(kFadeInWanted) || Has(kInstant) ? 255 : kFadeStartAlpha;
    SetFlag(kPendingVisible, true);
    if (personId_ == kNoPerson) {
        // Without a person the line shows its text alone: nothing is drawn, the person counts as drawn.
        faceDraw_ = FaceDraw::kNone;
        return kStepNextNow;
    }
    int32_t kind = kindFlags_ & ~kKindIgnored;
    // With this flag the previous face draw stays, except for kinds 2, 0x202 and 8. For example
    // 0x24 reduces to 4 and returns here, while 0x28 reduces to 8 and goes on to the switch. The
    // preset is still the normal one SetPerson selected.
    if ((kind & kKindKeepDraw) != 0) {
        kind &= ~kKindKeepDraw;
        if (kind != 2 && kind != 0x202 && kind != 8) return kStepNextNow;
    }
    switch (kind) {
        case 1: faceDraw_ = FaceDraw::kPlainBust; break;
        case 2:
        case 0x202: faceDraw_ = FaceDraw::kNone; break;
        case 4:
            SelectMonitorPreset();
            faceDraw_ = FaceDraw::kMonitor1;
            break;
        case 8:
            SelectSilhouettePreset();
            faceDraw_ = FaceDraw::kEmpty;
            break;
        case 12:
            SelectSilhouettePreset();
            faceDraw_ = FaceDraw::kMonitor2;
            break;
        case 16:
            SelectTintPreset();
            faceDraw_ = FaceDraw::kTintedBust;
            break;
        case 20:
            SelectMonitorPreset();
            faceDraw_ = FaceDraw::kMonitor3;
            break;
        default: break;
    }
    return kStepNextNow;
}

int32_t Person::RunStartFocus() {
    StartFocus();
    return kStepNextNow;
}

int32_t Person::WaitFocus() { return IsFocusDone() ? kStepNextFrame : kStepStay; }

int32_t Person::Draw(const PersonDrawContext* context) {
    if (!Has(kVisible)) return 1;
    if (faceDraw_ == FaceDraw::kNone) return 2;
    if (preset_ == nullptr) return 3;

    PersonDrawRecord record;
    record.r = preset_->r;
    record.g = preset_->g;
    record.b = preset_->b;
    record.lit = 1;
    // kAllLit overrides kDimmed. Halving is integer division, so 207 becomes 103.
    if (!Has(kAllLit) && Has(kDimmed)) {
        record.r /= 2;
        record.g /= 2;
        record.b /= 2;
        record.lit = 0;
    }

    const uint8_t alphaAtStart = alpha_;
    const bool drawsPersons =
        context != nullptr && !context->hidePersons && (context->accepts == nullptr || context->accepts(*this));
    uint8_t opacity = preset_->a;
    // The fade advances only on frames that really draw. Starting at 16 in steps of 16, fifteen
    // draws use 16 to 240 and the sixteenth is full; a preset alpha of 160 is reached on the
    // tenth. With kInstant the next draw is already full.
    if (drawsPersons && alpha_ < 255) {
        opacity = std::min(opacity, alpha_);
        alpha_ = Has(kInstant) ? 255 : static_cast<uint8_t>(std::min(alpha_ + kFadeStep, 255));
    }
    record.a = opacity;
    record.opacity = Has(kActiveSpeaker) ? opacity : static_cast<uint8_t>(opacity / 2);
    record.personId = personId_;
    record.faceId = faceId_;
    if (MtA::FaceRectQuery layout = GetLayoutFunction(); layout != nullptr) {
        MtA::IntRect rect;
        layout(rect);
        record.x = rect.x;
        record.y = rect.y;
        record.width = rect.width;
        record.height = rect.height;
    }
    record.colourValue = ColourOfKey(colourKey_);
    record.firstGroup = MessagePositionGroup(positionCode_) == 0 ? 1 : 0;
    record.positionCode = positionCode_;
    GetFrameId(positionCode_, record.frameId, GetPersonKind(), kindFlags_);

    if (drawsPersons) {
        const rask::mt::SDemoWindowPositionInfo* window = rask::mt::SDemoWindowPositionInfo::Instance();
        // Shifted before the record is saved, so LastDrawRecord reports the moved position.
        if (place_ == 0 && !window->GetPositionFlag() && window->IsDrawingMarked()) record.y += kLowerWindowShift;
        lastRecord_ = record;
        if (record.colourValue != -1) SetStatusImageColour(record.colourValue);
        DrawFace(record);
        ClearStatusImageColour();
    }
    // Depends on alpha alone: a person hidden by the context, or drawn with a null context, also
    // yields 4 or 5.
    return alphaAtStart == 255 ? 5 : 4;
}

void Person::DrawFace(const PersonDrawRecord& record) {
    switch (faceDraw_) {
        case FaceDraw::kNone: break;
        case FaceDraw::kPlainBust: MtA::DrawMiscFacePicture(&record, RawBustData::GetSharedImage()); break;
        case FaceDraw::kTintedBust: MtA::DrawMiscFacePictureTinted(&record, RawBustData::GetSharedImage()); break;
        case FaceDraw::kEmpty: MtA::DrawMiscNothing(&record); break;
        case FaceDraw::kMonitor1:
        case FaceDraw::kMonitor2:
        case FaceDraw::kMonitor3:
            // The save and restore bracket the virtual screen switch, so that it does not carry
            // over into later draws.
            SaveMessageRenderState();
            SetVirtualScreen(4);
            if (faceDraw_ == FaceDraw::kMonitor3) {
                MtA::DrawMiscMonitorFace3(&record);
            } else {
                MtA::DrawMiscMonitorFace(&record, faceDraw_ == FaceDraw::kMonitor2);
            }
            DrawMonitorFrame();
            RestoreMessageRenderState();
            break;
    }
}

}  // namespace vela::mt

namespace MtA {

namespace {

// Preset numbers by place 0 to 3 (-1: the place keeps its preset).
constexpr std::array<int8_t, 4> kMapEvNormalPresets{4, 5, -1, 8};
constexpr std::array<int8_t, 4> kMapEvSilhouettePresets{6, 7, -1, 10};
constexpr std::array<int8_t, 4> kMapEvMonitorPresets{8, 9, -1, 8};
constexpr std::array<int8_t, 4> kSDemoNormalPresets{0, 0, 0, 1};
constexpr std::array<int8_t, 4> kSDemoSilhouettePresets{2, 2, 2, 3};
constexpr std::array<int8_t, 4> kSDemoMonitorPresets{1, 1, 1, 1};

// A person already in the place is returned whatever its class; T matters only when the place is
// empty. The new object is handed to the set through Adopt, and nothing here deletes it.
template <typename T>
vela::mt::Person* GetOrCreatePersonOf(int32_t place) {
    PersonFactoryLike* set = PersonFactoryLike::Instance();
    if (place < 0 || place > PersonFactoryLike::kIncoming) return nullptr;
    if (vela::mt::Person* person = set->Get(place); person != nullptr) return person;
    vela::mt::Person* made = new T();
    set->Adopt(place, made);
    return made;
}

// Goes through Existing, which may be null, so a lookup before the set exists simply finds nobody.
vela::mt::Person* GetPersonOfSet(int32_t place) {
    const PersonFactoryLike* set = PersonFactoryLike::Existing();
    return set != nullptr ? set->Get(place) : nullptr;
}

}  // namespace

vela::mt::Person* PersonMapEv::GetOrCreate(int32_t place) { return GetOrCreatePersonOf<PersonMapEv>(place); }
vela::mt::Person* PersonMapEv::Get(int32_t place) { return GetPersonOfSet(place); }
vela::mt::Person* PersonSDemo::GetOrCreate(int32_t place) { return GetOrCreatePersonOf<PersonSDemo>(place); }
vela::mt::Person* PersonSDemo::Get(int32_t place) { return GetPersonOfSet(place); }

// Only position group 1 has a rectangle on the map; for other groups Draw leaves the record's
// rectangle at zero.
FaceRectQuery PersonMapEv::GetLayoutFunction() const {
    if (MessagePositionGroup(PositionCode()) != 1) return nullptr;
    return IsMonitorStyle() ? &MonitorRect4 : &MapFaceRect;
}

// WaitFocus polls IsFocusDone, so the action stays open, and new lines are refused, until the
// focus has finished.
void PersonMapEv::StartFocus() { StartSpeakerFocus(PersonId()); }
bool PersonMapEv::IsFocusDone() { return IsSpeakerFocusDone() != 0; }
void PersonMapEv::SelectNormalPreset() { SelectPresetByPlace(kMapEvNormalPresets); }
void PersonMapEv::SelectSilhouettePreset() { SelectPresetByPlace(kMapEvSilhouettePresets); }
void PersonMapEv::SelectMonitorPreset() { SelectPresetByPlace(kMapEvMonitorPresets); }
void PersonMapEv::DrawMonitorFrame() { DrawMonitorFrameMap(0, 0); }

// Groups 1 and 2 share the low rectangle for plain faces but have separate monitor rectangles.
FaceRectQuery PersonSDemo::GetLayoutFunction() const {
    const bool monitor = IsMonitorStyle();
    switch (MessagePositionGroup(PositionCode())) {
        case 0: return monitor ? &MonitorRect1 : &HighFaceRect;
        case 1: return monitor ? &MonitorRect2 : &LowFaceRect;
        case 2: return monitor ? &MonitorRect3 : &LowFaceRect;
        default: return nullptr;
    }
}

void PersonSDemo::SelectNormalPreset() { SelectPresetByPlace(kSDemoNormalPresets); }
void PersonSDemo::SelectSilhouettePreset() { SelectPresetByPlace(kSDemoSilhouettePresets); }
void PersonSDemo::SelectMonitorPreset() { SelectPresetByPlace(kSDemoMonitorPresets); }
void PersonSDemo::DrawMonitorFrame() { DrawMonitorFramesSDemo(PositionCode(), 0, 0); }

}  // namespace MtA
