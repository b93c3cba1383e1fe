/*
 * Runs one encyclopedia request at a time as a chain of stages. A request stores its callbacks,
 * raises busy_ and sets a poll and a done function; each Step calls the poll and, once that
 * answers true, the done function, which sets the next stage or ends the request. A character goes
 * on from its entry to a portrait and a robot to a picture, while keywords and works end once
 * their text is read. A loaded entry is released right after it has been read into the record.
 */
#include "encyclopedia/entries/raw_data.h"

#include <span>

#include "data/heap_singleton.h"
#include "dialogue/files/zukan_scramble.h"
#include "dialogue/sound/message_sound.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/screen/encyclopedia_services.h"

namespace MtA::Ency {

namespace {

// The loaded entry, unscrambled in place; empty when nothing is loaded or its lengths do not fit the bytes.
std::span<const uint8_t> LoadedEntry() {
    const LoadedBuffer buffer = GetLoadedZukanEntry();
    if (buffer.pointer == nullptr || buffer.size == 0) return {};
    const std::span<uint8_t> bytes(static_cast<uint8_t*>(buffer.pointer), static_cast<std::size_t>(buffer.size));
    const uint32_t size = DescrambleZkanEntry(bytes);
    // Descrambling changes the loader's buffer itself and the span points into it, so the done
    // functions call this once per load and before ReleaseZukanEntry.
    return std::span<const uint8_t>(bytes.data(), size);
}

// Four numbers of four bits, the first in the lowest: looks 0x0021 gives 1 for i = 0 and 2 for i =
// 1.
int32_t LookOf(const CharacterEntry& entry, int i) { return (entry.looks >> (4 * i)) & 0xF; }

}  // namespace

RawData* RawData::Instance() { return HeapSingleton<RawData>::Get(); }

void RawData::DestroyInstance() { HeapSingleton<RawData>::Destroy(); }

bool RawData::Step() {
    if (poll_ == nullptr) return false;
    // The done function may install a new stage, which is first polled on the next Step.
    if (poll_(*this) && done_ != nullptr) done_(*this);
    return true;
}

void RawData::Begin() {
    StopVoiceIfPlaying(kVoiceChannel);
    entryId_ = -1;
    poll_ = nullptr;
    done_ = nullptr;
    doneArg_ = firstCallback_ = secondCallback_ = voiceCallback_ = {};
}

void RawData::End() {
    poll_ = nullptr;
    done_ = nullptr;
    doneArg_ = {};
    busy_ = 0;
}

bool RawData::RequestKeyword(int32_t keywordId, BoundCallback callback) {
    if (busy_ != 0) return true;
    Begin();
    entryId_ = keywordId;
    firstCallback_ = callback;
    busy_ = 1;
    Set(&RawData::KeywordPoll, &RawData::KeywordDone, {});
    return true;
}

bool RawData::KeywordPoll(RawData&) {
    EnsureKeywordDefinitions();
    return true;
}

void RawData::KeywordDone(RawData& raw) {
    raw.keyword = {};
    // The callback runs while busy_ is still 1, so a request made inside it changes nothing.
    // Without the text no callback runs and the request just ends.
    if (FetchKeywordText(raw.keyword, raw.entryId_)) raw.firstCallback_();
    raw.End();
}

bool RawData::RequestEntry(EntryRequest request, int32_t id, BoundCallback first, BoundCallback second, Done done) {
    if (busy_ != 0) return true;
    Begin();
    // Begin has already stopped the voice and dropped the old callbacks, so a refused request
    // leaves entryId_ at -1 and the loader idle.
    if (!request(id)) return false;
    entryId_ = id;
    firstCallback_ = first;
    secondCallback_ = second;
    busy_ = 1;
    Set(&RawData::EntryLoadedPoll, done, {});
    return true;
}

bool RawData::RequestCharacter(int32_t pilotId, BoundCallback first, BoundCallback second) {
    return RequestEntry(RequestCharacterZukanEntry, pilotId, first, second, &RawData::CharacterDone);
}

bool RawData::RequestRobot(int32_t robotId, BoundCallback first, BoundCallback second) {
    return RequestEntry(RequestRobotZukanEntry, robotId, first, second, &RawData::RobotDone);
}

bool RawData::RequestWork(int32_t workIndex, BoundCallback callback) {
    return RequestEntry(RequestWorkZukanEntry, workIndex, callback, {}, &RawData::WorkDone);
}

bool RawData::EntryLoadedPoll(RawData&) { return IsZukanEntryLoaded(); }

void RawData::CharacterDone(RawData& raw) {
    const bool read = ReadCharacterEntry(raw.character, LoadedEntry(), raw.entryId_);
    ReleaseZukanEntry();
    if (!read) {
        raw.End();
        return;
    }
    raw.firstCallback_();
    raw.look = LookOf(raw.character, 0);
    // When no portrait can be started, the second callback never runs.
    if (!raw.StartPortraitStage(raw.look)) raw.End();
}

bool RawData::StartPortraitStage(int32_t lookNumber) {
    if (!PilotPicture::Instance()->StartPortrait(entryId_, lookNumber)) return false;
    Set(&RawData::PortraitPoll, &RawData::PortraitDone, {});
    return true;
}

bool RawData::PortraitPoll(RawData&) {
    PilotPicture* picture = PilotPicture::Instance();
    picture->Update();
    return picture->ready == 1;
}

void RawData::PortraitDone(RawData& raw) {
    // One more stage gives the picture a further Update before the second callback runs.
    raw.Set(&RawData::FinishPoll, &RawData::CallAndEnd, raw.secondCallback_);
}

bool RawData::FinishPoll(RawData&) {
    PilotPicture::Instance()->Update();
    return true;
}

void RawData::CallAndEnd(RawData& raw) {
    // End clears doneArg_, so the callback is copied first. It then finds the loader idle and may
    // start a new request.
    const BoundCallback callback = raw.doneArg_;
    raw.End();
    callback();
}

void RawData::RobotDone(RawData& raw) {
    const bool read = ReadRobotEntry(raw.robot, LoadedEntry(), raw.entryId_);
    ReleaseZukanEntry();
    if (!read) {
        raw.End();
        return;
    }
    raw.firstCallback_();
    if (RobotPicture::Instance()->ShowRobot(raw.entryId_)) {
        raw.Set(&RawData::PicturePoll, &RawData::CallAndEnd, raw.secondCallback_);
    } else {
        raw.End();
    }
}

// Any answer but "loading" ends the stage: a picture that is missing or cannot be drawn must not hold the entry.
bool RawData::PicturePoll(RawData&) { return RobotPicture::Instance()->GetState() != 0; }

void RawData::WorkDone(RawData& raw) {
    const bool read = ReadWorkEntry(raw.work, LoadedEntry());
    ReleaseZukanEntry();
    if (read) raw.firstCallback_();
    raw.End();
}

bool RawData::ShowLook(int32_t lookNumber, BoundCallback callback) {
    // PortraitDone later hands secondCallback_ to CallAndEnd; an empty callback leaves the stored
    // one in place.
    if (callback) secondCallback_ = callback;
    if (!StartPortraitStage(lookNumber)) {
        End();
        return false;
    }
    return true;
}

bool RawData::NextLook(BoundCallback callback) {
    if (busy_ != 0 || !callback) return false;
    int32_t next = -1;
    for (int i = 0; i < 4; ++i) {
        // The first slot holding the current look decides, and the last slot wraps round: looks 1,
        // 2, 3, 4 with look 4 give 1.
        if (look == LookOf(character, i)) {
            next = LookOf(character, (i + 1) % 4);
            break;
        }
    }
    if (next < 0 || next == look) return false;
    StopVoiceIfPlaying(kVoiceChannel);
    look = next;
    if (!ShowLook(look, callback)) return false;
    busy_ = 1;
    return true;
}

bool RawData::AlwaysDone(RawData&) { return true; }

bool RawData::PlayNextVoice(BoundCallback callback) {
    if (busy_ != 0 || !callback) return false;
    StopVoiceIfPlaying(kVoiceChannel);
    int32_t index = voiceIndex;
    // Tries each slot at most once, starting after the last voice: voiceIndex 2 gives the order 3,
    // 0, 1, 2, so a lone voice is played again.
    for (int tried = 0; tried < 4; ++tried) {
        index = (index < 0 || index == 3) ? 0 : index + 1;
        const int32_t voice = character.voices[static_cast<std::size_t>(index)];
        if (voice == -1) continue;
        voiceIndex = index;
        if (!PlayVoice(voice, kVoiceChannel, 0)) return false;
        voiceCallback_ = callback;
        // The callback runs on the next Step, not inside this call.
        Set(&RawData::AlwaysDone, &RawData::CallAndEnd, callback);
        busy_ = 1;
        return true;
    }
    return false;
}

}  // namespace MtA::Ency
