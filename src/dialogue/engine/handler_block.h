// The parameter block the script engine hands to its handlers and event functions: the current record's fields in
// another order, then a flags byte, an int32 and the event function that presents the command.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dialogue/source/ev_src_data_manager.h"
#include "dialogue/windows/command_view.h"

class IEventFuncBase;

struct HandlerBlock {
    // Bits of `flags`.
    static constexpr uint8_t kTextHidden = 0x07;  // help page shown, back log or keyword open
    static constexpr uint8_t kReplaying = 0x08;

    vela::mt::ScriptCommandValue param2{0};  // face id of a message line
    vela::mt::ScriptCommandValue param4{0};  // person code of a message line
    int64_t type = 0;                        // message lines: rewritten to the position 0..4
    vela::mt::ScriptCommandValue param3{0};  // display-kind flags of a message line
    const char* text = nullptr;
    int32_t param6 = 0;
    uint32_t textValues = 0;  // as the record's: bit n - 2 set when param n holds a text
    const vela::mt::KeywordSpan* keywordIds = nullptr;
    const void* param8 = nullptr;
    uint8_t flags = 0;
    int32_t value = 0;
    IEventFuncBase* eventFunc = nullptr;
};
static_assert(offsetof(HandlerBlock, param2) == 0);
static_assert(offsetof(HandlerBlock, param4) == 8);
static_assert(offsetof(HandlerBlock, type) == 16);
static_assert(offsetof(HandlerBlock, param3) == 24);
static_assert(offsetof(HandlerBlock, text) == 32);
static_assert(offsetof(HandlerBlock, param6) == 40);
static_assert(offsetof(HandlerBlock, textValues) == 44);
static_assert(offsetof(HandlerBlock, keywordIds) == 48);
static_assert(offsetof(HandlerBlock, param8) == 56);
static_assert(offsetof(HandlerBlock, flags) == 64);
static_assert(offsetof(HandlerBlock, value) == 68);
static_assert(offsetof(HandlerBlock, eventFunc) == 72);

// The block of a record; a message line's type 5..9 becomes its position 0..4.
HandlerBlock MakeHandlerBlock(const EvSrcRecord& record, uint8_t flags, IEventFuncBase* eventFunc);
// The record a block was made from, its type being the block's (a message line's position).
EvSrcRecord RecordOfHandlerBlock(const HandlerBlock& block);
// What the message windows read of the block each frame: its flags and, as the vertical offset, its int32.
MtA::MessageCommandView CommandViewOf(const HandlerBlock& block);
