// The loader of the encyclopedia's entries: one request at a time, advanced once a frame in stages (the entry file,
// the reading of the entry, the portrait or robot picture), then the caller's callbacks. It also cycles the looks and
// voices of the character shown.
#pragma once
#include <cstdint>

#include "encyclopedia/entries/spoiler_text.h"
#include "encyclopedia/entries/zukan_entry.h"

template <class T>
class HeapSingleton;

namespace MtA::Ency {

// The channel the entries' voices play on.
inline constexpr int32_t kVoiceChannel = 0;

// An object and one of its operations, called without arguments.
struct BoundCallback {
    void* object = nullptr;
    void (*function)(void* object) = nullptr;

    explicit operator bool() const { return function != nullptr; }
    void operator()() const {
        if (function != nullptr) function(object);
    }
};

class RawData {
public:
    static RawData* Instance();
    static void DestroyInstance();
    virtual ~RawData() = default;

    // One step of the running request: false when none runs.
    bool Step();

    // Each answers whether the loader is busy afterwards; a request while busy changes nothing.
    bool RequestKeyword(int32_t keywordId, BoundCallback callback);
    bool RequestCharacter(int32_t pilotId, BoundCallback first, BoundCallback second);
    bool RequestRobot(int32_t robotId, BoundCallback first, BoundCallback second);
    bool RequestWork(int32_t workIndex, BoundCallback callback);

    // Shows the character's look (a given callback runs when the portrait is loaded).
    bool ShowLook(int32_t lookNumber, BoundCallback callback);
    // The next of the record's four looks, in a cycle.
    bool NextLook(BoundCallback callback);
    // The next of the record's four voices that exists, in a cycle.
    bool PlayNextVoice(BoundCallback callback);

    bool Busy() const { return busy_ != 0; }
    int32_t EntryId() const { return entryId_; }
    // The look shown and the voice last played (-1 none).
    int32_t look = 0;
    int32_t voiceIndex = -1;

    CharacterEntry character;
    RobotEntry robot;
    KeywordEntryText keyword;
    WorkEntry work;

private:
    friend class HeapSingleton<RawData>;
    RawData() = default;
    using Stage = bool (*)(RawData&);
    using Done = void (*)(RawData&);
    using EntryRequest = bool (*)(int32_t id);

    // Starts loading an entry of the dictionary file (false when the request is refused); done reads it.
    bool RequestEntry(EntryRequest request, int32_t id, BoundCallback first, BoundCallback second, Done done);

    void Begin();
    void End();
    void Set(Stage poll, Done done, BoundCallback doneArg) {
        poll_ = poll;
        done_ = done;
        doneArg_ = doneArg;
    }
    bool StartPortraitStage(int32_t lookNumber);
    static bool KeywordPoll(RawData& raw);
    static void KeywordDone(RawData& raw);
    static bool EntryLoadedPoll(RawData& raw);
    static void CharacterDone(RawData& raw);
    static bool PortraitPoll(RawData& raw);
    static void PortraitDone(RawData& raw);
    static bool FinishPoll(RawData& raw);
    static void CallAndEnd(RawData& raw);
    static void RobotDone(RawData& raw);
    static bool PicturePoll(RawData& raw);
    static void WorkDone(RawData& raw);
    static bool AlwaysDone(RawData& raw);

    uint8_t busy_ = 0;
    int32_t entryId_ = -1;
    BoundCallback firstCallback_;
    BoundCallback secondCallback_;
    BoundCallback voiceCallback_;
    Stage poll_ = nullptr;
    Done done_ = nullptr;
    BoundCallback doneArg_;
};

}  // namespace MtA::Ency
