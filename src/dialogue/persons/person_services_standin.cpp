// Stand-in of the face draws over person records and the status-image colour: every call is noted; nothing is
// drawn.
#include "dialogue/persons/person_services.h"
#include "dialogue/persons/person_services_standin.h"

namespace standin {

PersonServices& PersonServiceCalls() {
    static PersonServices services;
    return services;
}

// Assigning a fresh value empties the notes and the count together, and a reference taken earlier
// from PersonServiceCalls stays valid and sees the cleared state.
void ResetPersonServices() { PersonServiceCalls() = PersonServices{}; }

void NotePersonDrawCall(PersonDrawCall call, const vela::mt::PersonDrawRecord* record, int32_t value) {
    PersonServices& s = PersonServiceCalls();
    // Calls 1 to 64 fill slots 0 to 63; the 65th finds the count at 64 and is counted only. A
    // reader of the notes must therefore stop at the smaller of count and kNoteCount.
    if (s.count < PersonServices::kNoteCount) {
        PersonDrawNote& note = s.notes[static_cast<std::size_t>(s.count)];
        note.call = call;
        // Copied by value, so the note outlives the caller's record; a call without a record
        // leaves a default one.
        note.record = record != nullptr ? *record : vela::mt::PersonDrawRecord{};
        note.value = value;
    }
    ++s.count;
}

}  // namespace standin

using standin::NotePersonDrawCall;
using standin::PersonDrawCall;

void DrawFacePicture(const vela::mt::PersonDrawRecord& record, const void*) {
    NotePersonDrawCall(PersonDrawCall::kFacePicture, &record);
}
void DrawFacePictureTinted(const vela::mt::PersonDrawRecord& record, const void*) {
    NotePersonDrawCall(PersonDrawCall::kFacePictureTinted, &record);
}
void DrawFaceMonitor1(const vela::mt::PersonDrawRecord& record) {
    NotePersonDrawCall(PersonDrawCall::kFaceMonitor1, &record);
}
void DrawFaceMonitor2(const vela::mt::PersonDrawRecord& record) {
    NotePersonDrawCall(PersonDrawCall::kFaceMonitor2, &record);
}
void DrawFaceMonitor3(const vela::mt::PersonDrawRecord& record) {
    NotePersonDrawCall(PersonDrawCall::kFaceMonitor3, &record);
}

// The colour travels in the note's value, since this call has no record.
void SetStatusImageColour(int32_t colour) { NotePersonDrawCall(PersonDrawCall::kSetStatusColour, nullptr, colour); }
void ClearStatusImageColour() { NotePersonDrawCall(PersonDrawCall::kClearStatusColour); }
