// Stand-in: the intermission's bonus pack record is one static record.
#include "intermission/seams/question_records.h"

BonusPackQuestion* GetBonusPackQuestionRecord() {
    static BonusPackQuestion record;
    return &record;
}
