/*
 * Runs the speakers and message windows of a scene: the persons live in the shared
 * PersonFactoryLike, the dialogues and the pending line in the holder. SetSpeaker stores a line
 * without showing it. Step returns false until the persons are ready, then makes the speaker
 * active, sets the text and shows the window. UpdatePersons and UpdateWindowText do the updating
 * and drawing. The map and demo kinds assemble their own windows in Create, and the demo kind
 * replaces the text steps of this path.
 */
#include "dialogue/speakers/speaker_man.h"

#include "data/providers/broadcaster.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/windows/dialogue.h"
#include "dialogue/windows/dialogue_factory.h"
#include "dialogue/windows/talk_window_skin.h"

using MtA::PersonFactoryLike;
using vela::mt::Person;

namespace {

// Broadcast while the message window slides open.
constexpr int kWindowSlidingEvent = 2;

// The person of a key's place, or none (keys without a place select none).
Person* PersonOfKey(int32_t key) {
    // A key without a place ends here as null, so hiding, showing or forgetting by such a key does
    // nothing.
    const int32_t place = PersonFactoryLike::PlaceOfKey(key);
    if (place == PersonFactoryLike::kNoSpeaker) return nullptr;
    return PersonFactoryLike::Instance()->Get(place);
}

bool IsFirstWindowOpen(const MtA::Dialogue& dialogue) {
    return dialogue.Window()->IsShown() && dialogue.FirstPart() != nullptr && dialogue.FirstPart()->IsShown();
}

}  // namespace

CSpeakerMan::CSpeakerMan(std::unique_ptr<MtA::Dialogue> first, std::unique_ptr<MtA::Dialogue> second)
    : holder_(std::make_unique<Holder>()) {
    holder_->first = std::move(first);
    holder_->second = std::move(second);
}

CSpeakerMan::~CSpeakerMan() {
    holder_->second.reset();
    holder_->first.reset();
    holder_.reset();
}

bool CSpeakerMan::IsBusy() { return IsFirstWindowBusy() || IsSecondWindowBusy(); }
bool CSpeakerMan::IsFirstWindowBusy() { return FirstDialogue()->IsBusy(); }
bool CSpeakerMan::IsSecondWindowBusy() { return FirstDialogue()->IsBusy(); }
void CSpeakerMan::HideWindow() { FirstDialogue()->Hide(); }

void CSpeakerMan::ShowWindowFor(int32_t speakerPlace) {
    if (speakerPlace < 0 || speakerPlace > 2) return;
    if (PersonFactoryLike::Instance()->Get(speakerPlace) != nullptr) FirstDialogue()->Show();
}

void CSpeakerMan::ResetPersons() {
    PersonFactoryLike::Instance()->ResetAll();
    HideWindow();
}

bool CSpeakerMan::Step() {
    PersonFactoryLike* set = PersonFactoryLike::Instance();
    // Nothing is shown while the persons are still running, so the caller has to come back; the
    // line waits in the holder.
    if (set->ReadyStep() == Person::kUpdateRunning) return false;
    const int32_t speaker = set->SpeakerPlace();
    set->HighlightSpeaker();
    // Has to come before ShowText, which sets the text only when a person in its range carries the
    // active speaker flag.
    set->SetActiveSpeaker(speaker);
    ShowText(holder_->lineText);
    AfterShowText();
    ShowWindowFor(speaker);
    return true;
}

void CSpeakerMan::HidePerson(int32_t key) {
    // Only the flag is cleared; the person id is not touched here, so ShowPerson can turn the same
    // person visible again. RemovePerson drops the id as well.
    if (Person* person = PersonOfKey(key); person != nullptr) person->SetFlag(Person::kVisible, false);
}

void CSpeakerMan::ShowPerson(int32_t key) {
    Person* person = PersonOfKey(key);
    if (person == nullptr) return;
    person->SetFlag(Person::kVisible, true);
    ShowWindowFor(PersonFactoryLike::PlaceOfKey(key));
}

void CSpeakerMan::RemovePerson(int32_t key) {
    HidePerson(key);
    ForgetPerson(key);
}

void CSpeakerMan::ForgetPerson(int32_t key) {
    Person* person = PersonOfKey(key);
    if (person == nullptr) return;
    // The id and the last shown entry of the place are both set to -1, so neither still names the
    // person removed.
    person->SetPersonId(-1);
    PersonFactoryLike::Instance()->SetLastShown(PersonFactoryLike::PlaceOfKey(key), -1);
}

void CSpeakerMan::SetColourKey(int32_t key) { PersonFactoryLike::Instance()->SetColourKeyAll(key); }
void CSpeakerMan::SetInstant(bool on) { PersonFactoryLike::Instance()->SetInstantAll(on); }
void CSpeakerMan::SetTextDimmed() { FirstDialogue()->MarkTextDimmed(); }
void CSpeakerMan::SetTextNormal() { FirstDialogue()->MarkTextNormal(); }

bool CSpeakerMan::SpeakerAmong(int32_t last) {
    const PersonFactoryLike* set = PersonFactoryLike::Instance();
    for (int32_t place = 0; place <= last; ++place) {
        const Person* person = set->Get(place);
        if (person != nullptr && person->Has(Person::kActiveSpeaker)) return true;
    }
    return false;
}

void CSpeakerMan::ShowText(const char* text) {
    if (SpeakerAmong(1)) FirstDialogue()->SetText(text);
}

bool CSpeakerMan::SetSpeaker(int32_t key, const char* text, int32_t personId, int32_t faceId, int32_t kindFlags) {
    const bool set = PersonFactoryLike::Instance()->SetSpeakerSlot(key, personId, faceId, kindFlags);
    // The line is replaced even when SetSpeakerSlot answered false, and is not handed to the
    // window until Step gets past the persons.
    holder_->lineText = text;
    return set;
}

int32_t CSpeakerMan::UpdatePersons(const vela::mt::PersonDrawContext* context) {
    // Renumbers the answer of the person set: 2 becomes 1, 3 becomes 2 and anything else, 1
    // included, becomes 3.
    switch (PersonFactoryLike::Instance()->UpdateAndDrawPersons(context)) {
        case 2: return 1;
        case 3: return 2;
        default: return 3;
    }
}

void CSpeakerMan::CommitVisibility() { PersonFactoryLike::Instance()->CommitVisibility(); }

bool CSpeakerMan::UpdateWindowText(const MtA::MessageCommandView& view) {
    const Person* left = PersonFactoryLike::Instance()->Get(0);
    const bool leftSpeaks = left != nullptr && left->Has(Person::kActiveSpeaker);
    // The values follow the speaker: with place 0 active the two passes get 1 then 2; otherwise,
    // also with nobody at place 0, they get 2 then 1. Only the answer of the first pass, the one
    // made with true, is returned.
    const int32_t first = leftSpeaks ? 1 : 2;
    const int32_t second = leftSpeaks ? 2 : 1;
    const bool drawn = FirstDialogue()->Present(view, true, first);
    FirstDialogue()->Present(view, false, second);
    // Sent on each call for as long as the window animates, not once per opening.
    if (FirstDialogue()->IsAnimating()) rask::mt::BroadCaster::Instance()->Broadcast(kWindowSlidingEvent);
    return drawn;
}

bool CSpeakerMan::RunWindowHook2(const MtA::MessageCommandView& view) { return FirstDialogue()->RunHook2(view); }
bool CSpeakerMan::RunWindowHook3(const MtA::MessageCommandView& view) { return FirstDialogue()->RunHook3(view); }

namespace vela::mt {

std::unique_ptr<SpeakerManMapEv> SpeakerManMapEv::Create() {
    MtA::DialogueFactory* factory = MtA::DialogueFactory::Instance();
    MtA::AbsTextFactory* texts = MtA::AbsTextFactory::Instance();
    MtA::DialogueWindow* window = factory->GetMapWindow(&MtA::DrawTalkWindowMapHook, nullptr, nullptr);
    MtA::DialogueText* first = factory->GetMapFirstPart(texts->GetText(7), GetMapBodyStyle());
    MtA::DialogueText* second = factory->GetMapSecondPart(texts->GetText(11), GetMapBodyStyleDim());
    // If one piece is missing no manager is made, so the caller has to test for null.
    if (window == nullptr || first == nullptr || second == nullptr) return nullptr;
    return std::unique_ptr<SpeakerManMapEv>(
        new SpeakerManMapEv(std::make_unique<MtA::DialogueMapEv>(window, first, second), nullptr));
}

std::unique_ptr<SpeakerManSDemo> SpeakerManSDemo::Create() {
    MtA::DialogueFactory* factory = MtA::DialogueFactory::Instance();
    MtA::AbsTextFactory* texts = MtA::AbsTextFactory::Instance();
    MtA::DialogueWindow* windowB = factory->GetDemoBWindow(&MtA::DrawTalkWindowSDemoHookSide2, nullptr, nullptr);
    MtA::DialogueText* firstB = factory->GetDemoBFirstPart(texts->GetText(5), GetDemoBodyStyleB());
    MtA::DialogueText* secondB = factory->GetDemoBSecondPart(texts->GetText(9), GetDemoBodyStyleBDim());
    MtA::DialogueWindow* windowA = factory->GetDemoAWindow(&MtA::DrawTalkWindowSDemoHookSide1, nullptr, nullptr);
    MtA::DialogueText* firstA = factory->GetDemoAFirstPart(texts->GetText(4), GetDemoBodyStyleA());
    MtA::DialogueText* secondA = factory->GetDemoASecondPart(texts->GetText(8), GetDemoBodyStyleADim());
    if (windowB == nullptr || firstB == nullptr || secondB == nullptr || windowA == nullptr || firstA == nullptr ||
        secondA == nullptr) {
        return nullptr;
    }
    // The order of the arguments counts: the B set is handed over as the first dialogue and the A
    // set as the second.
    return std::unique_ptr<SpeakerManSDemo>(
        new SpeakerManSDemo(std::make_unique<MtA::DialogueSDemo>(windowB, firstB, secondB),
                            std::make_unique<MtA::DialogueSDemo>(windowA, firstA, secondA)));
}

void SpeakerManSDemo::ShowText(const char* text) {
    // A demo also sets the text for a speaker at place 2, which the base method leaves out.
    if (SpeakerAmong(2)) FirstDialogue()->SetText(text);
}

void SpeakerManSDemo::AfterShowText() {
    MtA::Dialogue* first = FirstDialogue();
    // The state is tested anew after Open(1), and Open(2) follows only when the window or its
    // first part is still not shown. A window that is already open gets neither call.
    if (!IsFirstWindowOpen(*first)) first->Open(1);
    if (!IsFirstWindowOpen(*first)) first->Open(2);
}

}  // namespace vela::mt
