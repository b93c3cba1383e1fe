/*
 * Holds the persons of a dialogue in one array, the placed ones first and the one being prepared
 * in the last slot. A request goes through SetSpeakerSlot or PrepareIncoming into that last slot,
 * ReadyStep advances it, and a finished person trades slots with the one it replaces. Updating,
 * drawing and the flag changes walk the placed persons only, so they leave the person in
 * preparation alone. The set owns every pointer in the array, and each must stand in one slot
 * only.
 */
#include "dialogue/persons/person_set.h"

#include "data/heap_singleton.h"
#include "dialogue/persons/person.h"
#include "dialogue/state/global_stuff.h"

namespace MtA {

using vela::mt::Person;

namespace {

// Accepts 0 to 4, the incoming slot included. persons_ and lastShown_ both have five entries, so
// this one check guards either array.
bool IsIndex(int32_t index) { return index >= 0 && index <= PersonFactoryLike::kIncoming; }
}  // namespace

PersonFactoryLike* PersonFactoryLike::Instance() { return HeapSingleton<PersonFactoryLike>::Get(); }

void PersonFactoryLike::DestroyInstance() { HeapSingleton<PersonFactoryLike>::Destroy(); }

PersonFactoryLike* PersonFactoryLike::Existing() { return HeapSingleton<PersonFactoryLike>::Find(); }

// The array would otherwise start at 0; -1 is also what LastShown answers for an index out of
// range.
PersonFactoryLike::PersonFactoryLike() { lastShown_.fill(-1); }

PersonFactoryLike::~PersonFactoryLike() {
    for (Person*& person : persons_) {
        delete person;
        person = nullptr;
    }
}

Person* PersonFactoryLike::GetOrCreate(int32_t index) {
    if (!IsIndex(index)) return nullptr;
    if (Person* person = Get(index); person != nullptr) return person;
    // The new person is chosen by the mode held in GlobalStuff, so the result can be null and
    // callers have to test it.
    return GlobalStuff::Instance()->GetOrCreatePerson(index);
}

Person* PersonFactoryLike::Get(int32_t index) const {
    return IsIndex(index) ? persons_[static_cast<std::size_t>(index)] : nullptr;
}

// Ownership passes to the set in every case: with a bad index the person is deleted at once, so
// the caller must not go on using the pointer.
void PersonFactoryLike::Adopt(int32_t index, Person* person) {
    if (!IsIndex(index)) {
        delete person;
        return;
    }
    Person*& slot = persons_[static_cast<std::size_t>(index)];
    // Adopting the person already in the slot must not delete it, or the slot would keep a
    // dangling pointer.
    if (slot != person) delete slot;
    slot = person;
}

int32_t PersonFactoryLike::LastShown(int32_t place) const {
    return IsIndex(place) ? lastShown_[static_cast<std::size_t>(place)] : -1;
}

void PersonFactoryLike::SetLastShown(int32_t place, int32_t personId) {
    if (IsIndex(place)) lastShown_[static_cast<std::size_t>(place)] = personId;
}

// Place 3 has no key, so SetSpeakerSlot never reaches it: key 3 gives 4, the same as key -1.
int32_t PersonFactoryLike::PlaceOfKey(int32_t key) { return key >= 0 && key <= 2 ? key : kNoSpeaker; }

bool PersonFactoryLike::SetSpeakerSlot(int32_t key, int32_t personId, int32_t faceId, int32_t kindFlags) {
    const int32_t place = PlaceOfKey(key);
    if (place == kNoSpeaker) return false;
    // Set before the preparation is tried, so the speaker place moves even when a busy incoming
    // person then refuses the request.
    speakerPlace_ = place;
    return PrepareIncoming(place, personId, faceId, key, kindFlags);
}

bool PersonFactoryLike::PrepareIncoming(int32_t place, int32_t personId, int32_t faceId, int32_t position,
                                        int32_t kindFlags) {
    // The incoming slot cannot be its own destination.
    if (place == kIncoming) return false;
    Person* incoming = GetOrCreate(kIncoming);
    // A running action still belongs to an earlier request; the caller has to ask again once it
    // has ended.
    if (incoming == nullptr || incoming->IsActionRunning()) return false;
    return incoming->SetPerson(place, personId, faceId, position, kindFlags, PersonReady::Instance()->ColourKey());
}

int32_t PersonFactoryLike::ReadyStep() {
    Person* incoming = Get(kIncoming);
    if (incoming == nullptr) return Person::kUpdateIdle;
    const int32_t result = incoming->Update();
    // After the commit the incoming slot holds another person or none, so the result was taken
    // beforehand and still tells of the one that finished.
    if (result == Person::kUpdateFinished) CommitIncoming();
    return result;
}

void PersonFactoryLike::CommitIncoming() {
    Person* p = Get(kIncoming);
    if (p == nullptr) return;
    const int32_t place = p->Place();
    // A person without a valid place stays in the incoming slot and nothing is swapped.
    if (place < 0 || place >= kPlaceCount) return;
    Person* q = persons_[static_cast<std::size_t>(place)];
    if (q != nullptr) {
        constexpr int32_t kTaken = 0x02 | 0x04 | 0x08 | 0x10 | 0x20;
        // Walks the bits 0x01 to 0x80 and lets through those in kTaken. Flags are only switched
        // on: if the old person has 0x02 and 0x40, the new one gains 0x02, and flags it already
        // had remain.
        for (int32_t flag = 1; flag <= 0x80; flag <<= 1) {
            if ((kTaken & flag) != 0 && q->Has(flag)) p->SetFlag(flag, true);
        }
        q->SetPersonId(-1);
    }
    // Only the pointers trade slots. The old person is reused for the next request; if the place
    // was empty, the incoming slot becomes null and GetOrCreate asks for a new person next time.
    persons_[static_cast<std::size_t>(place)] = p;
    persons_[static_cast<std::size_t>(kIncoming)] = q;
}

template <typename F>
void PersonFactoryLike::ForEachPlaced(F&& f) const {
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        if (Person* person = persons_[static_cast<std::size_t>(place)]; person != nullptr) f(place, *person);
    }
}

int32_t PersonFactoryLike::UpdateAndDrawPersons(const vela::mt::PersonDrawContext* context) {
    // Further calls before ClearDrawLatch neither update nor draw, so the persons' actions advance
    // once a frame.
    if (drawnThisFrame_) return 1;
    int32_t count = 0;
    bool drawn = false;
    bool fading = false;
    ForEachPlaced([&](int32_t, Person& person) {
        ++count;
        person.Update();
        const int32_t result = person.Draw(context);
        // Draw results 2 and 5 count as drawn and 4 as drawn while fading; other results leave
        // both marks as they are.
        if (result == 5 || result == 2) drawn = true;
        if (result == 4) drawn = fading = true;
    });
    drawnThisFrame_ = true;
    // An empty set answers like a fully drawn one, not like "nothing drawn". Fading outranks the
    // rest: results 2, 2 and 4 together give 3.
    if (count == 0) return 2;
    if (fading) return 3;
    return drawn ? 2 : 4;
}

void PersonFactoryLike::SetColourKeyAll(int32_t key) {
    // Stored here as well because PrepareIncoming reads the key from PersonReady for each person
    // it sets up later.
    PersonReady::Instance()->SetColourKey(key);
    ForEachPlaced([key](int32_t, Person& person) { person.SetColourKey(key); });
}

void PersonFactoryLike::DimAll() {
    ForEachPlaced([](int32_t, Person& person) {
        if (!person.Has(Person::kAllLit)) person.SetFlag(Person::kDimmed, true);
    });
}

// With kNoSpeaker no place matches, so everyone who is not all-lit is dimmed. The speaker is
// undimmed whatever its all-lit flag says.
void PersonFactoryLike::HighlightSpeaker() {
    const int32_t speaker = speakerPlace_;
    ForEachPlaced([speaker](int32_t place, Person& person) {
        if (place == speaker) {
            person.SetFlag(Person::kDimmed, false);
        } else if (!person.Has(Person::kAllLit)) {
            person.SetFlag(Person::kDimmed, true);
        }
    });
}

void PersonFactoryLike::SetActiveSpeaker(int32_t speaker) {
    ForEachPlaced([speaker](int32_t place, Person& person) { person.SetFlag(Person::kActiveSpeaker, place == speaker); });
}

void PersonFactoryLike::SetAllLit() {
    ForEachPlaced([](int32_t, Person& person) { person.SetFlag(Person::kAllLit, true); });
}

void PersonFactoryLike::ClearAllLit() {
    ForEachPlaced([](int32_t, Person& person) { person.SetFlag(Person::kAllLit, false); });
}

void PersonFactoryLike::SetInstantAll(bool on) {
    ForEachPlaced([on](int32_t, Person& person) { person.SetFlag(Person::kInstant, on); });
}

void PersonFactoryLike::HideAll() {
    ForEachPlaced([](int32_t, Person& person) { person.SetFlag(Person::kVisible, false); });
}

void PersonFactoryLike::CommitVisibility() {
    ForEachPlaced([](int32_t, Person& person) {
        if (!person.Has(Person::kPendingVisible)) return;
        // Clearing the pending flag makes this a one-time step: a second call does not bring back
        // a person that HideAll has hidden since.
        person.SetFlag(Person::kPendingVisible, false);
        person.SetFlag(Person::kVisible, true);
    });
}

void PersonFactoryLike::ResetAll() {
    ForEachPlaced([](int32_t, Person& person) { person.Reset(); });
    lastShown_.fill(-1);
}

Person* PersonFactoryLike::FindActiveSpeaker() const {
    Person* found = nullptr;
    ForEachPlaced([&found](int32_t, Person& person) {
        // The lowest place wins if several persons carry the flag.
        if (found == nullptr && person.Has(Person::kActiveSpeaker)) found = &person;
    });
    return found;
}

bool PersonFactoryLike::AnyVisible() const {
    bool any = false;
    ForEachPlaced([&any](int32_t, Person& person) { any = any || person.Has(Person::kVisible); });
    return any;
}

// Also true when nobody is visible; a hidden monitor-style person does not count.
bool PersonFactoryLike::NoMonitorVisible() const {
    bool none = true;
    ForEachPlaced([&none](int32_t, Person& person) {
        if (person.Has(Person::kVisible) && person.IsMonitorStyle()) none = false;
    });
    return none;
}

PersonReady* PersonReady::Instance() { return HeapSingleton<PersonReady>::Get(); }

void PersonReady::DestroyInstance() { HeapSingleton<PersonReady>::Destroy(); }

}  // namespace MtA
