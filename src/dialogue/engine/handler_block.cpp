/*
 * Copies a script record's fields into the block that event functions receive and back again, and
 * extracts the flags and vertical offset the message windows read.
 */
#include "dialogue/engine/handler_block.h"

#include "dialogue/message_adapters.h"

HandlerBlock MakeHandlerBlock(const EvSrcRecord& record, uint8_t flags, IEventFuncBase* eventFunc) {
    HandlerBlock block;
    block.param2 = record.value2;
    block.param4 = record.value4;
    // A line's type is reduced to its position, so type 7 becomes 2; other types pass through
    // unchanged.
    block.type = EvSrcIsLine(record.kind) ? MessagePositionColumn(static_cast<int32_t>(record.kind)) : record.kind;
    block.param3 = record.value3;
    block.text = record.text;
    block.param6 = record.value6;
    block.textValues = record.textValues;
    block.keywordIds = record.keywords;
    block.param8 = record.table;
    block.flags = flags;
    block.value = 0;
    block.eventFunc = eventFunc;
    return block;
}

EvSrcRecord RecordOfHandlerBlock(const HandlerBlock& block) {
    EvSrcRecord record;
    // A type 7 line comes back as 2, so the round trip loses whether the line was keyed or quick.
    record.kind = block.type;
    record.value2 = block.param2;
    record.value3 = block.param3;
    record.value4 = block.param4;
    record.text = block.text;
    record.value6 = block.param6;
    record.textValues = block.textValues;
    record.keywords = block.keywordIds;
    record.table = block.param8;
    return record;
}

MtA::MessageCommandView CommandViewOf(const HandlerBlock& block) {
    MtA::MessageCommandView view;
    view.flags = block.flags;
    view.verticalOffset = block.value;
    return view;
}
