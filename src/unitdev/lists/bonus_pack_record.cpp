/*
 * Hands every caller one shared static record, so its contents persist.
 */
#include "unitdev/lists/bonus_pack_record.h"

BonusPackQuestion* GetBonusPackRecord() {
    static BonusPackQuestion record{};
    return &record;
}
