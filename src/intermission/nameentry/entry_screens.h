// Helpers shared by the protagonist entry's screens and the platoon-name entry: sound cues, input, skin parts and
// text settings, the protagonist pictures and the stage switch back to the selection.
#pragma once
#include "base/memory.h"
#include "base/utf8.h"
#include "draw2d/skin/skin.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

class MouseState;

namespace NameEntry::screens {

// Sound cues.
inline constexpr int kCueCursor = 5;
inline constexpr int kCueBack = 7;
inline constexpr int kCueNameOrder = 16;
inline constexpr int kCueDecide = 18;

void Cue(int cue);
bool Triggered(int action);
bool Repeated(int action);
// A left click with the mouse enabled.
bool LeftClicked(const MouseState& mouse);
// value modulo count, in 0..count - 1.
int32_t Wrap(int32_t value, int32_t count);
// Line 0 of a key of the name-entry texts (the second system-text dictionary); empty when absent.
const char* DictionaryLine(const char* key);
// A part of the system skin, offset by (x, y) of the -1..1 screen space, pulsing when asked; its sub-parts that name
// a callback are drawn by the hooks.
void DrawSkinPart(const char* name, float x = 0.0f, float y = 0.0f, bool pulse = false, SkinCallbacks hooks = nullptr);
// Text settings of the entry's screens: a size, no shadow, no outline, no slant.
void PlainText(float size);

// All four protagonist pictures ready.
bool PicturesLoaded();
// The pool record of protagonist p's picture on the selection or the name screen.
int32_t PictureHandle(int p, bool nameScreen);
// Back from the names to the selection.
void SwitchToSelection();
// Ends the platoon-name entry if one is open.
void ReleasePlatoonName();

// The entry's own objects (the protagonist entry, the platoon-name object) stand in the allocation registry while
// they live: the holder's object leaves the registry before it is deleted, and the new one (if any) is entered.
template <class T>
void ReplaceRegistered(std::unique_ptr<T>& holder, std::unique_ptr<T> object) {
    if (holder != nullptr) UnregisterAllocation(holder.get());
    holder = std::move(object);
    if (holder != nullptr) RegisterAllocation(holder.get(), sizeof(T));
}

// Copies a text into a fixed field, cut on a character boundary and terminated.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
    std::size_t size = utf8::WholeCharacterPrefix(text.data(), text.size(), N - 1);
    std::memcpy(field, text.data(), size);
    field[size] = '\0';
}

}  // namespace NameEntry::screens
