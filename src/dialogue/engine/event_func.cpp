/*
 * Presents message lines for the script engine, one frame at a time. SetParam stores a block and
 * puts the line in the new state; DrawWith then picks the passed block or the stored one and hands
 * it to UpdateAndDraw, which sets the speaker, steps the speaker manager until it reports
 * completion and updates the window text. The line state shares one flags word with the shown,
 * active, suppressed and key-wait bits. Two file-level pointers hold the map-dialogue and
 * story-demo event functions, filled on first use and emptied by the Destroy functions.
 */
#include "dialogue/engine/event_func.h"

#include "data/exchange/exchange_hooks.h"
#include "data/master/runtime_build.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/speakers/speaker_man.h"
#include "dialogue/windows/dialogue.h"

namespace {

// Flag bits set at construction besides the shown bit.
constexpr uint32_t kConstructionBits = (1u << 14) | (1u << 17) | (1u << 18);
constexpr uint32_t kStateMask = 0xFFu << 4;
constexpr uint8_t kBlockFlagBits = 0x0Fu;
// Broadcast when a drawn line offers links: the control's input opens (3) and mark A follows it (5).
constexpr int kLinksOfferedEvent = 5;
constexpr int kControlInputEvent = 3;
// Face ids from 40 on draw face 0.
constexpr int32_t kFaceIdCount = 40;

// The person id of a line's person code, -1 without one.
int32_t PersonIdOfRecord(const EvSrcRecord& record) {
    const char* code = vela::mt::CommandValueText(record, 4);
    return code != nullptr ? GetCachedPilotIdByCode(code) : -1;
}

// The record a drawn line registers with the character-name table; it outlives the frame like the table's entries.
EvSrcRecord g_drawnRecord;

void OfferLinks() {
    rask::mt::BroadCaster* broadcaster = rask::mt::BroadCaster::Instance();
    broadcaster->Broadcast(kLinksOfferedEvent);
    broadcaster->Broadcast(kControlInputEvent);
}

// The line's speaker and its keywords offer links (each once).
void RegisterDrawnLine(const HandlerBlock& block) {
    // The name table gets this record's address, so the fields go into the global first; the text
    // and keyword pointers inside it still refer to the block's data.
    g_drawnRecord = RecordOfHandlerBlock(block);
    ency_calls::SetCharacterNameRecord(&g_drawnRecord);
    if (!vela::mt::CommandLacksSpeakerName(&g_drawnRecord) &&
        vela::mt::IsPilotInEncyclopedia(PersonIdOfRecord(g_drawnRecord))) {
        OfferLinks();
    }
    // A listed speaker plus two keywords broadcasts the pair of events twice in total: once for
    // the speaker, once for the keyword list.
    if (block.keywordIds != nullptr && block.keywordIds->count > 0) OfferLinks();
}

CEventFunc_WPosDlgEv* g_eventFuncDlgEv = nullptr;
CEventFunc_WPosSDemo* g_eventFuncSDemo = nullptr;

template <typename T>
T* MakeEventFunc(T*& slot) {
    if (slot == nullptr) {
        slot = new T();
        // CreateSpeakers is virtual, so it runs on the finished object; a constructor of the base
        // could not reach the derived version.
        slot->CreateSpeakers();
    }
    return slot;
}

}  // namespace

IEventFuncBase::IEventFuncBase() {
    // The active bit stays clear, so DrawWith returns 0 until SetActive is called.
    flags_ = kShown | kConstructionBits;
    block_.type = kEvSrcNone;
}

void IEventFuncBase::SetParam(const HandlerBlock& block) {
    SetState(kStateNew);
    const uint8_t kept = block_.flags;
    block_ = block;
    // With 0xA3 stored and 0x58 coming in, the result is 0xA0 | 0x08 = 0xA8; the old byte must be
    // read before the block is overwritten.
    block_.flags = static_cast<uint8_t>((kept & ~kBlockFlagBits) | (block.flags & kBlockFlagBits));
}

void IEventFuncBase::SetState(int32_t state) {
    // Masking to eight bits keeps an oversized state out of bit 12 and above; state 4 is stored as
    // 0x40.
    flags_ = (flags_ & ~kStateMask) | ((static_cast<uint32_t>(state) & 0xFFu) << 4);
}

int32_t IEventFuncBase::DrawWith(const vela::mt::PersonDrawContext* context, const HandlerBlock& block) {
    // Cleared ahead of the early return, so a suppressed line cannot keep reporting a key wait
    // from an earlier frame.
    flags_ &= ~kWaitsForKey;
    if ((flags_ & kSuppressed) != 0 || (flags_ & kActive) == 0) return 0;
    if (IsValidPosition(block)) return UpdateAndDraw(context, block);
    if (!IsValidPosition(block_)) return 0;
    // A command without a valid position, such as a key wait, keeps the stored line on screen;
    // just the low flag bits and the offset are refreshed.
    block_.flags = static_cast<uint8_t>((block_.flags & ~kBlockFlagBits) | (block.flags & kBlockFlagBits));
    block_.value = block.value;
    return UpdateAndDraw(context, block_);
}

void IEventFuncBase::ResetScene() {
    block_.type = kEvSrcNone;
    flags_ &= ~(kActive | kSuppressed | kStateMask);
    flags_ |= kShown;
}

// ---- the message-line event functions ------------------------------------------------------------------------------

CEventFunc_WPos::CEventFunc_WPos() = default;
CEventFunc_WPos::~CEventFunc_WPos() = default;

void CEventFunc_WPos::SetMarkBits(uint8_t bits, bool on) {
    marks_ = static_cast<uint8_t>(on ? (marks_ | bits) : (marks_ & ~bits));
}

bool CEventFunc_WPos::IsWindowBusy() {
    return speakers_ != nullptr && (speakers_->IsFirstWindowBusy() || speakers_->IsSecondWindowBusy());
}

bool CEventFunc_WPos::IsWindowBusyFor(int32_t value) {
    if (speakers_ == nullptr) return false;
    const bool firstPosition = value == 0 || value == 5 || value == 10;
    return firstPosition ? speakers_->IsFirstWindowBusy() : speakers_->IsSecondWindowBusy();
}

bool CEventFunc_WPos::IsFirstWindowBusy() { return speakers_ != nullptr && speakers_->IsFirstWindowBusy(); }

void CEventFunc_WPos::HideWindow() {
    if (speakers_ != nullptr) speakers_->HideWindow();
}

const char* CEventFunc_WPos::GetDialogueText(int32_t index) {
    if (index < 0 || index > 2 || speakers_ == nullptr) return nullptr;
    const MtA::Dialogue* dialogue = speakers_->FirstDialogue();
    // The index is only range-checked: 0, 1 and 2 give the same text, from the first dialogue's
    // first part when there is one.
    if (dialogue != nullptr && dialogue->FirstPart() != nullptr) return dialogue->FirstPart()->Line();
    return speakers_->LineText();
}

void CEventFunc_WPos::ClearText() {
    if (speakers_ != nullptr) speakers_->Hook17();
}

void CEventFunc_WPos::SetKeepMark() { SetMarkBits(kKeepMark, true); }
void CEventFunc_WPos::ClearKeepMark() { SetMarkBits(kKeepMark, false); }
int32_t CEventFunc_WPos::GetKeepMark() { return (marks_ & kKeepMark) != 0 ? 1 : 0; }
void CEventFunc_WPos::ClearHiddenMark() { SetMarkBits(kHiddenMark, false); }

void CEventFunc_WPos::RemoveSpeakers() {
    RemovePersonAt(0);
    RemovePersonAt(1);
    SetVisibleMark(1);
}

void CEventFunc_WPos::HideAll() {
    RemoveSpeakers();
    if (speakers_ == nullptr) return;
    MtA::PersonFactoryLike::Instance()->HideAll();
    speakers_->HideWindow();
}

void CEventFunc_WPos::RemovePerson0() { RemovePersonAt(0); }
void CEventFunc_WPos::RemovePerson1() { RemovePersonAt(1); }

void CEventFunc_WPos::RemovePersonAt(int32_t key) {
    if (speakers_ != nullptr) speakers_->RemovePerson(key);
}

void CEventFunc_WPos::SetVisibleMark(int32_t value) {
    SetMarkBits(kVisibleMark, (value & 1) != 0);
    // A value of 2 counts as off because bit 0 alone is read; turning the mark on leaves the shown
    // flag as it was.
    if ((value & 1) == 0) SetFlagBits(kShown);
}

bool CEventFunc_WPos::GetVisibleMark() { return (marks_ & kVisibleMark) != 0; }

void CEventFunc_WPos::SetInstant(bool on) {
    if (speakers_ != nullptr) speakers_->SetInstant(on);
}

int32_t CEventFunc_WPos::SetColourKey(int32_t key, int32_t) {
    if (speakers_ != nullptr) speakers_->SetColourKey(key);
    return 2;
}

bool CEventFunc_WPos::IsValidPosition(const HandlerBlock& block) {
    return block.type >= 0 && block.type < PositionCount();
}

void CEventFunc_WPos::ResetScene() {
    IEventFuncBase::ResetScene();
    ResetPersons();
}

void CEventFunc_WPos::ResetPersons() {
    if (speakers_ != nullptr) speakers_->ResetPersons();
}

void CEventFunc_WPos::SetSpeaker(CSpeakerMan& speakers, const HandlerBlock& block,
                                 const vela::mt::PersonDrawContext*) {
    const EvSrcRecord record = RecordOfHandlerBlock(block);
    // Faces 0 to 39 pass through; 40 and -1 both become 0.
    const int32_t face = EvSrcParam(record, 2);
    speakers.SetSpeaker(SpeakerKeyOf(block.type), block.text, PersonIdOfRecord(record),
                        face >= 0 && face < kFaceIdCount ? face : 0, EvSrcParam(record, 3));
}

int32_t CEventFunc_WPos::UpdateAndDraw(const vela::mt::PersonDrawContext* context, const HandlerBlock& block) {
    if (speakers_ == nullptr) return 0;
    // Read before SetSpeaker and Step can change it; the person update below depends on the state
    // at the start of the frame.
    const bool busy = speakers_->IsBusy();
    switch (State()) {
        case kStateNew:
            SetSpeaker(*speakers_, block, context);
            SetState(kStateRunning);
            break;
        // A finished line is stepped this frame as new; SetSpeaker waits for a later call that
        // still finds it new.
        case kStateFinished: SetState(kStateNew); break;
        default: break;
    }
    // Taken before Step, so a line that completes now gets its first UpdatePersons on a later
    // call.
    const int32_t state = State();
    if (state == kStateNew || state == kStateRunning) {
        if (speakers_->Step()) SetState(kStateComplete);
        MtA::PersonFactoryLike::Instance()->UpdateAndDrawPersons(context);
    } else if (state == kStateComplete && busy) {
        const int32_t persons = speakers_->UpdatePersons(context);
        // Results other than 1 and 2 leave the bit as DrawWith cleared it.
        if (persons == 1) SetFlagBits(kWaitsForKey);
        if (persons == 2) ClearFlagBits(kWaitsForKey);
        speakers_->CommitVisibility();
    }
    MarkColourFilterFrame();
    // Sampled once so that registration before the window update and sorting after it are both
    // done or both skipped; the windows are updated either way.
    const bool backLogOpen = IsBackLogOpen();
    if (!backLogOpen) RegisterDrawnLine(block);
    const MtA::MessageCommandView view = CommandViewOf(block);
    speakers_->UpdateWindowText(view);
    speakers_->RunWindowHook2(view);
    speakers_->RunWindowHook3(view);
    if (!backLogOpen) ency_calls::SortCharacterNames();
    return 1;
}

void CEventFunc_WPos::DimPersons() {
    if (speakers_ != nullptr) MtA::PersonFactoryLike::Instance()->DimAll();
}

void CEventFunc_WPos::HighlightPersons() {
    if (speakers_ != nullptr) MtA::PersonFactoryLike::Instance()->HighlightSpeaker();
}

bool CEventFunc_WPosDlgEv::CreateSpeakers() {
    if (speakers_ == nullptr) speakers_ = vela::mt::SpeakerManMapEv::Create();
    return speakers_ != nullptr;
}

bool CEventFunc_WPosSDemo::CreateSpeakers() {
    if (speakers_ == nullptr) speakers_ = vela::mt::SpeakerManSDemo::Create();
    return speakers_ != nullptr;
}

IEventFuncBase* GetEventFuncDlgEv() { return MakeEventFunc(g_eventFuncDlgEv); }
IEventFuncBase* GetEventFuncSDemo() { return MakeEventFunc(g_eventFuncSDemo); }
IEventFuncBase* ExistingEventFuncDlgEv() { return g_eventFuncDlgEv; }
IEventFuncBase* ExistingEventFuncSDemo() { return g_eventFuncSDemo; }

void DestroyEventFuncDlgEv() {
    delete g_eventFuncDlgEv;
    // A null pointer lets the next Get call build a fresh object instead of returning the deleted
    // one.
    g_eventFuncDlgEv = nullptr;
}

void DestroyEventFuncSDemo() {
    delete g_eventFuncSDemo;
    g_eventFuncSDemo = nullptr;
}
