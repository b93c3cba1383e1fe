// The person set: four places and the incoming person, the person last set up for each place, the current speaker
// place and the draw latch. A new line's person is prepared in the incoming person and swapped into its place only
// when its whole action has finished, so the old picture stays until the new one is ready.
#pragma once
#include <array>
#include <cstdint>

template <class T>
class HeapSingleton;

namespace vela::mt {
class Person;
struct PersonDrawContext;
}  // namespace vela::mt

namespace MtA {

class PersonFactoryLike {
public:
    static constexpr int32_t kPlaceCount = 4;
    static constexpr int32_t kIncoming = 4;
    static constexpr int32_t kNoSpeaker = 4;

    static PersonFactoryLike* Instance();
    // Deletes the five persons and the set.
    static void DestroyInstance();
    // The set, or none while it has not been made.
    static PersonFactoryLike* Existing();
    virtual ~PersonFactoryLike();

    // The person of index 0 to 4, made on first request of the class the run mode selects (none while no mode is
    // set); Get makes none.
    vela::mt::Person* GetOrCreate(int32_t index);
    vela::mt::Person* Get(int32_t index) const;
    // Stores a person made by a person class's getter; the set owns it.
    void Adopt(int32_t index, vela::mt::Person* person);

    // Speaker key 0, 1 or 2 -> the same place; any other key -> kNoSpeaker.
    static int32_t PlaceOfKey(int32_t key);
    // The speaker place becomes the key's place and the incoming person is prepared there (position code = key).
    // False for a key with no place or while the incoming person's action runs.
    bool SetSpeakerSlot(int32_t key, int32_t personId, int32_t faceId, int32_t kindFlags);
    bool PrepareIncoming(int32_t place, int32_t personId, int32_t faceId, int32_t position, int32_t kindFlags);
    // Runs the incoming person's action; when it finishes (3) the person is committed. Returns the Update result.
    int32_t ReadyStep();
    // The incoming person takes its place (and the flags 0x02, 0x04, 0x08, 0x10, 0x20 of the one there); the one
    // there becomes the incoming person with no character.
    void CommitIncoming();
    // Once a frame: each person's Update, then Draw. 1 when it already ran this frame; 2 nobody or all drawn at
    // full opacity, 3 somebody fading in, 4 nothing drawn.
    int32_t UpdateAndDrawPersons(const vela::mt::PersonDrawContext* context);
    // The latch of UpdateAndDrawPersons; the script engine clears it every frame.
    void ClearDrawLatch() { drawnThisFrame_ = false; }

    void SetColourKeyAll(int32_t key);
    void DimAll();
    void HighlightSpeaker();
    void SetActiveSpeaker(int32_t place);
    void SetAllLit();
    void ClearAllLit();
    void SetInstantAll(bool on);
    void HideAll();
    void CommitVisibility();
    void ResetAll();
    vela::mt::Person* FindActiveSpeaker() const;
    bool AnyVisible() const;
    bool NoMonitorVisible() const;

    int32_t SpeakerPlace() const { return speakerPlace_; }
    int32_t LastShown(int32_t place) const;
    void SetLastShown(int32_t place, int32_t personId);

private:
    friend class HeapSingleton<PersonFactoryLike>;
    PersonFactoryLike();
    template <typename F>
    void ForEachPlaced(F&& f) const;

    std::array<vela::mt::Person*, kPlaceCount + 1> persons_{};
    std::array<int32_t, kPlaceCount + 1> lastShown_{};
    int32_t speakerPlace_ = kNoSpeaker;
    bool drawnThisFrame_ = false;
};

// The colour key every incoming person is given.
class PersonReady {
public:
    static PersonReady* Instance();
    static void DestroyInstance();
    virtual ~PersonReady() = default;

    int32_t ColourKey() const { return colourKey_; }
    void SetColourKey(int32_t key) { colourKey_ = key; }

private:
    friend class HeapSingleton<PersonReady>;
    PersonReady() = default;
    int32_t colourKey_ = 0;
};

}  // namespace MtA
