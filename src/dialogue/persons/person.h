// The talking persons of the message layer: one per place (0 to 3, and 4 for the incoming person), of the map-event
// class during map events and of the story-demo class during story demos. A person holds the character, face and
// screen position of a message line, runs the queued action that loads and presents its bust picture, and draws
// itself each frame through the face-picture service, faded in, dimmed or at full colour.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "dialogue/persons/person_draw_record.h"
#include "dialogue/windows/talk_window_skin.h"

namespace vela::mt {

class RawBustData;
class Person;

// What the engine's drawing context says about persons this frame.
struct PersonDrawContext {
    bool hidePersons = false;
    // When set, only persons it accepts are drawn.
    bool (*accepts)(const Person& person) = nullptr;
};

// A base colour and opacity.
struct ColourPreset {
    uint8_t r, g, b, a;
};
inline constexpr int32_t kColourPresetCount = 11;
// Presets P0 to P10.
extern const std::array<ColourPreset, kColourPresetCount> kColourPresets;

class Person {
public:
    // Person flags.
    static constexpr int32_t kFadeInWanted = 0x01;
    static constexpr int32_t kAllLit = 0x02;
    static constexpr int32_t kVisible = 0x04;
    static constexpr int32_t kInstant = 0x08;
    static constexpr int32_t kDimmed = 0x10;
    static constexpr int32_t kPendingVisible = 0x40;
    static constexpr int32_t kActiveSpeaker = 0x80;

    // Display-kind flags of a message line.
    static constexpr int32_t kKindNoFade = 0x08;
    static constexpr int32_t kKindMonitorStyle = 0x04;
    static constexpr int32_t kKindKeepDraw = 0x20;
    static constexpr int32_t kKindIgnored = 0x400;

    static constexpr int32_t kNoPlace = 4;
    static constexpr int32_t kFadeStartAlpha = 16;
    static constexpr int32_t kFadeStep = 16;

    // What the person draws with, chosen by its display kind.
    enum class FaceDraw : uint8_t { kNone, kPlainBust, kTintedBust, kEmpty, kMonitor1, kMonitor2, kMonitor3 };
    // The person id of a line without a person code (pilot ids themselves may be negative).
    static constexpr int32_t kNoPerson = -1;

    // Results of one action step: next step on the next frame, stay, run the next step now; anything else aborts.
    static constexpr int32_t kStepNextFrame = 0;
    static constexpr int32_t kStepStay = 1;
    static constexpr int32_t kStepRetry = 2;
    static constexpr int32_t kStepNextNow = 5;
    // Results of Update: idle, running, finished (or aborted).
    static constexpr int32_t kUpdateIdle = 1;
    static constexpr int32_t kUpdateRunning = 2;
    static constexpr int32_t kUpdateFinished = 3;

    Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    // Virtual operations in slot order.
    virtual int32_t GetPersonKind() const { return 2; }
    virtual ~Person();
    // Runs the queued action -> kUpdateIdle, kUpdateRunning or kUpdateFinished.
    virtual int32_t Update();
    virtual int32_t OnPictureReady() { return 0; }
    // The rectangle query of the person's position, or none.
    virtual MtA::FaceRectQuery GetLayoutFunction() const = 0;
    virtual void StartFocus() = 0;
    virtual bool IsFocusDone() = 0;
    // 1 not visible, 2 no face draw, 3 no colour preset, 4 drawn while fading in, 5 drawn at full opacity.
    virtual int32_t Draw(const PersonDrawContext* context);
    virtual void SelectNormalPreset() = 0;
    virtual void SelectTintPreset() = 0;
    virtual void SelectSilhouettePreset() = 0;
    virtual void SelectAltPreset() = 0;
    virtual void SelectMonitorPreset() = 0;
    virtual void DrawMonitorFrame() {}

    // Takes a new line's character; refused while an action runs. Fade-in is wanted when the person id differs
    // from the last one shown in the place and kind flag 0x08 is clear. Starts the action and selects the normal
    // preset; the place's last-shown entry becomes the person id.
    bool SetPerson(int32_t place, int32_t personId, int32_t faceId, int32_t position, int32_t kindFlags,
                   int32_t colourKey);
    bool IsActionRunning() const { return action_ >= 0; }
    // Back to idle: flags 0x04 to 0x40 cleared, no place, no character, no action.
    void Reset();

    int32_t Flags() const { return flags_; }
    bool Has(int32_t flag) const { return (flags_ & flag) != 0; }
    void SetFlag(int32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    int32_t Place() const { return place_; }
    int32_t PersonId() const { return personId_; }
    void SetPersonId(int32_t id) { personId_ = id; }
    int32_t FaceId() const { return faceId_; }
    int32_t PositionCode() const { return positionCode_; }
    int32_t KindFlags() const { return kindFlags_; }
    int32_t ColourKey() const { return colourKey_; }
    void SetColourKey(int32_t key) { colourKey_ = key; }
    uint8_t Alpha() const { return alpha_; }
    FaceDraw GetFaceDraw() const { return faceDraw_; }
    // The record the last drawing draw handed to its face draw.
    const PersonDrawRecord& LastDrawRecord() const { return lastRecord_; }
    const ColourPreset* GetColourPreset() const { return preset_; }
    bool IsMonitorStyle() const { return kindFlags_ != -1 && (kindFlags_ & kKindMonitorStyle) != 0; }

protected:
    // Sets the preset of the person's place from a row of preset numbers for places 0 to 3 (-1: keep).
    void SelectPresetByPlace(const std::array<int8_t, 4>& row);
    // The shorter action of a portrait shown outside the person set: the loader wait, the picture request and its
    // wait, then OnPictureReady, whose step result ends the action (0) or holds it.
    void UsePortraitAction();
    // Starts the action for the person and face at place 0, position code 0 and kind flags 0, hidden; the person
    // set is not touched. Refused while an action runs.
    bool BeginPortrait(int32_t personId, int32_t faceId);
    void SetFaceDraw(FaceDraw draw) { faceDraw_ = draw; }

private:
    using StepFunction = int32_t (Person::*)();
    struct ActionStep {
        StepFunction function;
        int8_t next;  // -1: last step
    };
    static constexpr int kChainLength = 8;

    int32_t WaitLoaderIdle();
    int32_t RequestPicture();
    int32_t WaitPicture();
    int32_t Pass();
    int32_t ConfigureDisplay();
    int32_t RunStartFocus();
    int32_t WaitFocus();
    int32_t RunPictureReady() { return OnPictureReady(); }
    void DrawFace(const PersonDrawRecord& record);

    std::unique_ptr<RawBustData> bust_;
    int32_t place_ = kNoPlace;
    int32_t faceId_ = -1;
    int32_t positionCode_ = -1;
    int32_t kindFlags_ = -1;
    int32_t flags_ = 0;
    int32_t colourKey_ = 0;
    int32_t personId_ = -1;
    uint8_t alpha_ = 255;
    const ColourPreset* preset_ = nullptr;
    FaceDraw faceDraw_ = FaceDraw::kNone;
    int8_t action_ = -1;
    std::array<ActionStep, kChainLength> chain_{};
    PersonDrawRecord lastRecord_{};
};

}  // namespace vela::mt

namespace MtA {

class PersonMapEv final : public vela::mt::Person {
public:
    // The person of a place (0 to 4), made of this class on first request; none for another place.
    static vela::mt::Person* GetOrCreate(int32_t place);
    // The person of a place, whatever its class, or none.
    static vela::mt::Person* Get(int32_t place);

    int32_t GetPersonKind() const override { return 4; }
    FaceRectQuery GetLayoutFunction() const override;
    void StartFocus() override;
    bool IsFocusDone() override;
    void SelectNormalPreset() override;
    void SelectTintPreset() override { SelectNormalPreset(); }
    void SelectSilhouettePreset() override;
    void SelectAltPreset() override { SelectNormalPreset(); }
    void SelectMonitorPreset() override;
    void DrawMonitorFrame() override;
};

// Not final: the encyclopedia's portrait is a story-demo person with its own shorter action.
class PersonSDemo : public vela::mt::Person {
public:
    static vela::mt::Person* GetOrCreate(int32_t place);
    static vela::mt::Person* Get(int32_t place);

    int32_t GetPersonKind() const override { return 3; }
    FaceRectQuery GetLayoutFunction() const override;
    void StartFocus() override {}
    bool IsFocusDone() override { return true; }
    void SelectNormalPreset() override;
    void SelectTintPreset() override { SelectNormalPreset(); }
    void SelectSilhouettePreset() override;
    void SelectAltPreset() override { SelectNormalPreset(); }
    void SelectMonitorPreset() override;
    void DrawMonitorFrame() override;
};

}  // namespace MtA
