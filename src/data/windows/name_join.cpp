#include "data/windows/name_join.h"

namespace {

// Japanese and Chinese: A then B run together, else B, a name bullet, A.
NameJoin JoinWithBullet(int32_t order, const char* a, const char* b) {
    if (order == 1) return {a, b, nullptr};
    return {b, a, "Com_NameBullet"};
}

// English and Korean: a blank between the parts in either order.
NameJoin JoinWithBlank(int32_t order, const char* a, const char* b) {
    if (order == 1) return {a, b, "Com_Blank"};
    return {b, a, "Com_Blank"};
}

constexpr NameJoinRule kNameJoinRules[5] = {JoinNamePartsJapanese, JoinNamePartsEnglish, JoinNamePartsKorean,
                                            JoinNamePartsChineseT, JoinNamePartsChineseH};

}  // namespace

NameJoin JoinNamePartsJapanese(int32_t order, const char* a, const char* b) { return JoinWithBullet(order, a, b); }
NameJoin JoinNamePartsEnglish(int32_t order, const char* a, const char* b) { return JoinWithBlank(order, a, b); }
NameJoin JoinNamePartsKorean(int32_t order, const char* a, const char* b) { return JoinWithBlank(order, a, b); }
NameJoin JoinNamePartsChineseT(int32_t order, const char* a, const char* b) { return JoinWithBullet(order, a, b); }
NameJoin JoinNamePartsChineseH(int32_t order, const char* a, const char* b) { return JoinWithBullet(order, a, b); }

NameJoinRule GetNameJoinRule(int32_t language) {
    return language >= 0 && language < 5 ? kNameJoinRules[language] : kNameJoinRules[0];
}
