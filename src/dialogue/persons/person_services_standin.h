// Observation and control of the stand-ins the persons draw and focus through (face draws, status-image colour,
// colour keys, speaker focus, render-state bracket, status-image layout position).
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
    std::array<int32_t, 8> keyColours{-1, -1, -1, -1, -1, -1, -1, -1};  // ColourOfKey answers for keys 0 to 7
    int32_t focusStarts = 0;
    int32_t lastFocusPilot = -1;
    int32_t focusDoneAnswer = 1;
    std::array<float, 2> statusImagePosition{};  // where every status image's layout puts it (x, y)
};

PersonServices& PersonServiceCalls();
void ResetPersonServices();
void NotePersonDrawCall(PersonDrawCall call, const vela::mt::PersonDrawRecord* record = nullptr, int32_t value = 0);

}  // namespace standin
