// The map settings the map phase reads, from the option settings that the settings window writes.
#include "app/progress/option_settings.h"
#include "app/settings/map_services.h"

uint8_t GetUnitMoveSpeedOption() { return GetOptionByte(OptionByte::PieceMoveSpeed); }
uint8_t GetCursorMoveStyleOption() { return GetOptionByte(OptionByte::CursorMoveStyle); }
uint8_t GetCursorMoveOption() { return GetOptionByte(OptionByte::CursorMove); }
uint8_t GetPieceDisplayOption() { return GetOptionByte(OptionByte::PieceDisplay); }
uint8_t GetMapGridOption() { return GetOptionByte(OptionByte::GridOff) != 0 ? 0 : 1; }
// The quick-command settings keep the two choices as the option values the map reads.
uint8_t GetMapActionOption(bool onUnit) {
    return GetOptionByte(onUnit ? OptionByte::QuickCommandUnit : OptionByte::QuickCommandMap);
}

namespace {

// No settings window item writes it: it starts on and only the map-weapon animation turns it off for its length.
uint8_t g_mapOverlay = 1;

}  // namespace

uint8_t GetMapOverlayOption() { return g_mapOverlay; }
void SetMapOverlayOption(uint8_t value) { g_mapOverlay = value; }
