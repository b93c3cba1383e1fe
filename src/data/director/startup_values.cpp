/*
 * Fills this module's static tables and pointers in one pass, after which the getters hand out
 * pointers and views into that storage without copying. InitDataModelStartUpValues has to run
 * before the name getters are used, since until then the name tables hold only null texts and zero
 * ids. Running it again overwrites the same storage, so pointers into the name tables stay valid.
 * The unit list is the one value that is also built on first access.
 */
#include "data/director/startup_values.h"

#include <array>
#include <new>

#include "data/ai/ai_flag_word.h"
#include "data/director/group_records.h"
#include "data/providers/ency_primitives.h"

namespace {

struct DefaultNameText {
    const char* familyName;
    const char* reading;
    const char* fullName;
};

// Our own default names of the two protagonists, per language (JPN, EN, HG, TWN, HK).
constexpr DefaultNameText kDefaultNames[kProtagonistLanguageCount][2] = {
    {{"アマギ", "あまぎ", "アマギ・レン"}, {"ハヤセ", "はやせ", "ハヤセ・ミオ"}},
    {{"Amagi", "Amagi", "Ren Amagi"}, {"Hayase", "Hayase", "Mio Hayase"}},
    {{"天城", "Tiancheng", "天城 莲"}, {"早濑", "Zaolai", "早濑 澪"}},
    {{"天城", "Tiancheng", "天城 蓮"}, {"早瀨", "Zaolai", "早瀨 澪"}},
    {{"天城", "Tinsing", "天城 蓮"}, {"早瀨", "Zoulai", "早瀨 澪"}},
};

// The dialogue text's keyword markers.
constexpr const char* kKeywordMarkers[2] = {"$kwb", "$kwe"};
const char* g_keywordBegin = nullptr;
const char* g_keywordEnd = nullptr;

std::array<std::array<ProtagonistDefaultName, 2>, kProtagonistLanguageCount> g_defaultNames{};
std::array<ProtagonistNameRow, kProtagonistNameRowCount> g_nameTable{};
// Raw bytes rather than a list object, so that no list constructor runs before main; they hold a
// list only once g_intermissionList is set.
alignas(CoordinatorListMng) unsigned char g_intermissionListStorage[sizeof(CoordinatorListMng)];
CoordinatorListMng* g_intermissionList = nullptr;

}  // namespace

void InitDataModelStartUpValues() {
    g_keywordBegin = kKeywordMarkers[0];
    g_keywordEnd = kKeywordMarkers[1];
    // Clears the low 21 bits and leaves the rest: 0xFFE12345 becomes 0xFFE00000.
    GetAiFlagWord() &= kAiFlagWordKeptBits;
    ClearRobotGroupRecordPool();
    fsm::EncyPrimitiveOf1& primitive = fsm::GetEncyPrimitiveOf1();
    primitive.first = 1;
    primitive.second = 1;
    primitive.third = -1;
    fsm::GetEncyPrimitiveOf2();
    fsm::GetEncyPrimitiveOf3();
    for (int language = 0; language < kProtagonistLanguageCount; ++language) {
        for (int p = 0; p < 2; ++p) {
            const DefaultNameText& text = kDefaultNames[language][p];
            g_defaultNames[static_cast<size_t>(language)][static_cast<size_t>(p)] = {
                static_cast<uint8_t>(language == 1 ? 0 : 1), text.familyName, text.reading, text.fullName};
        }
    }
    // Rows by language, protagonist and id: 5 x 2 x 8.
    size_t row = 0;
    for (int language = 0; language < kProtagonistLanguageCount; ++language) {
        for (int p = 0; p < 2; ++p) {
            for (uint32_t k = 0; k < 8; ++k) {
                // The row is language x 16 + p x 8 + k: language 2, p 1, k 3 fills row 43 with the
                // id 0xc8e0031a. The ids have their top bit set, so they are negative as int32_t.
                g_nameTable[row++] = {kDefaultNames[language][p].fullName,
                                      static_cast<int32_t>(kProtagonistIdBases[p] + k * 0x100u)};
            }
        }
    }
    // The list starts empty; its former nodes belong to a pool that is rebuilt with the game.
    g_intermissionList = new (g_intermissionListStorage) CoordinatorListMng();
}

void ResetDataModelStartUpValues() { InitDataModelStartUpValues(); }

const char* GetKeywordBeginMarker() { return g_keywordBegin; }
const char* GetKeywordEndMarker() { return g_keywordEnd; }

const ProtagonistDefaultName* GetProtagonistDefaultName(int language, int protagonist) {
    // Tested before the casts to size_t, which would turn -1 into a huge index.
    if (language < 0 || language >= kProtagonistLanguageCount || protagonist < 0 || protagonist > 1) return nullptr;
    return &g_defaultNames[static_cast<size_t>(language)][static_cast<size_t>(protagonist)];
}

std::span<const ProtagonistNameRow> GetProtagonistNameTable() { return g_nameTable; }

CoordinatorListMng& GetIntermissionUnitList() {
    // A later start-up pass builds a new, empty list at this same address, so a reference taken
    // here then names that list.
    if (g_intermissionList == nullptr) g_intermissionList = new (g_intermissionListStorage) CoordinatorListMng();
    return *g_intermissionList;
}
