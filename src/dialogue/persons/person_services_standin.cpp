// Stand-in of the face draws over person records, the status-image colour and layout position, the colour-filter keys
// and the speaker focus: every call is noted; nothing is drawn, the status images stand where a test puts them (at
// (0, 0) by default), no key has a colour, and the focus is done at once.
#include "dialogue/persons/person_services.h"
#include "dialogue/persons/person_services_standin.h"

namespace standin {

PersonServices& PersonServiceCalls() {
    static PersonServices services;
    return services;
}

void ResetPersonServices() { PersonServiceCalls() = PersonServices{}; }

void NotePersonDrawCall(PersonDrawCall call, const vela::mt::PersonDrawRecord* record, int32_t value) {
    PersonServices& s = PersonServiceCalls();
    if (s.count < PersonServices::kNoteCount) {
        PersonDrawNote& note = s.notes[static_cast<std::size_t>(s.count)];
        note.call = call;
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

void SetStatusImageColour(int32_t colour) { NotePersonDrawCall(PersonDrawCall::kSetStatusColour, nullptr, colour); }
void ClearStatusImageColour() { NotePersonDrawCall(PersonDrawCall::kClearStatusColour); }

void GetStatusImageLayoutRect(int32_t, float& x, float& y, float& width, float& height) {
    const auto& position = standin::PersonServiceCalls().statusImagePosition;
    x = position[0];
    y = position[1];
    width = height = 512.0f;
}

int32_t ColourOfKey(int32_t key) {
    const auto& colours = standin::PersonServiceCalls().keyColours;
    if (key <= 0 || key >= static_cast<int32_t>(colours.size())) return -1;
    return colours[static_cast<std::size_t>(key)];
}

int32_t StartSpeakerFocus(int32_t pilotId) {
    ++standin::PersonServiceCalls().focusStarts;
    standin::PersonServiceCalls().lastFocusPilot = pilotId;
    return 1;
}
int32_t IsSpeakerFocusDone() { return standin::PersonServiceCalls().focusDoneAnswer; }
