// Observation and control of the stand-ins the persons draw through (face draws, status-image colour,
// render-state bracket).
#pragma once
#include <array>
#include <cstdint>

#include "dialogue/persons/person_draw_record.h"

namespace standin {

// Which draw or bracket call was made, in call order.
enum class PersonDrawCall : uint8_t {
    kFacePicture,
    kFacePictureTinted,
    kFaceMonitor1,
    kFaceMonitor2,
    kFaceMonitor3,
    kSetStatusColour,
    kClearStatusColour,
    kSaveRenderState,
    kRestoreRenderState,
};

struct PersonDrawNote {
    PersonDrawCall call{};
    vela::mt::PersonDrawRecord record{};  // the face draws' record
    int32_t value = 0;                    // the colour set
};

struct PersonServices {
    static constexpr int kNoteCount = 64;
    std::array<PersonDrawNote, kNoteCount> notes{};
    int count = 0;  // calls made; notes past kNoteCount are counted, not kept
};

PersonServices& PersonServiceCalls();
void ResetPersonServices();
void NotePersonDrawCall(PersonDrawCall call, const vela::mt::PersonDrawRecord* record = nullptr, int32_t value = 0);

}  // namespace standin
