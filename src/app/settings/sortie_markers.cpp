/*
 * Keeps one file-wide marker state: showing stores the caller's list pointer and leaves the alpha
 * alone, hiding resets the fade but keeps the pointer, and each step moves the pulse.
 */
#include "app/settings/sortie_markers.h"

namespace {

constexpr int32_t kAlphaStep = 8;
constexpr int32_t kAlphaTurnHigh = 240;  // the step from here reaches 248 and turns
constexpr int32_t kAlphaTurnLow = 8;     // the step from here reaches 0 and turns

SortieMarkerState g_sortieMarkers;

}  // namespace

const SortieMarkerState& GetSortieMarkerState() { return g_sortieMarkers; }

void ShowSortieMarkers(const SortieMarkerEntry* list) {
    g_sortieMarkers.list = list;
    g_sortieMarkers.enabled = true;
}

void HideSortieMarkers() {
    g_sortieMarkers.enabled = false;
    g_sortieMarkers.alpha = 0;
    g_sortieMarkers.falling = false;
}

int32_t StepSortieMarkerAlpha() {
    SortieMarkerState& s = g_sortieMarkers;
    const int32_t before = s.alpha;
    if (!s.falling) {
        s.alpha += kAlphaStep;
        // Tested for equality, so alpha must stay a multiple of 8: from 240 it becomes 248, and
        // the next step gives 240.
        if (before == kAlphaTurnHigh) s.falling = true;
    } else {
        s.alpha -= kAlphaStep;
        if (before == kAlphaTurnLow) s.falling = false;
    }
    return s.alpha;
}
