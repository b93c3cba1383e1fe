// The master-data database: the tables of pilots, robots, weapons, spirit commands, skills, parts, growth, messages
// and product names, the texts they use, the 16 editable pilot-name entries and the encyclopedia tables. Filled by
// the chunk reader (chunk_file.h) when the director of units is created, read-only afterwards except for the
// editable names. Text fields are read through MasterText.
#pragma once
#include <cstdint>
#include <memory>

#include "data/master/encyclopedia_tables.h"
#include "data/records/master_rows.h"

namespace rask::mt {

// The 26 table slots in their order.
enum class MasterTable : int {
    kJoinedStrings = 0,  // "j-string"
    kStringIndex,        // "jstr-i2i"
    kPilot,
    kRobot,
    kWeapon,
    kWeaponSet,          // "wpn-1r"
    kPilotName,          // "pilot-nw"
    kDialogueList,       // "p-dlgonl"
    kKeyedText1,
    kKeyedText2,
    kSkPri,
    kSkill,
    kSpirit,
    kBrtSp,
    kBrtTb,
    kBuyer,
    kSpare,
    kDeadMessage,
    kGrow,
    kGrowIndex,
    kProductName,
    kBoostPart,
    kPilotIdIndex,       // "pidividx"
    kPilotNameIndex,     // "pidnmidx"
    kRobotIdIndex,       // "ridividx"
    kRobotWeaponIndex,   // "ridwpidx"
    kCount
};
inline constexpr int kMasterTableCount = static_cast<int>(MasterTable::kCount);

// Row size in bytes of each slot (1: a byte block).
inline constexpr uint32_t kMasterRowSizes[kMasterTableCount] = {1,  8,  112, 112, 64, 16, 64, 4, 16, 16, 72, 16, 40,
                                                                8,  4,  4,   0,   24, 8,  1,  32, 128, 8, 8, 8, 8};

inline constexpr int kEditableNameCount = 16;

// One editable name: three texts of at most 79, 87 and 95 bytes.
struct EditablePilotName {
    char name[81];
    char second[89];
    char third[97];
};
static_assert(sizeof(EditablePilotName) == 267);

class DataOfRuntimeBuild {
public:
    // Created on first use with every slot empty.
    static DataOfRuntimeBuild* Instance();
    // Deletes the database (the game manager's teardown); the next Instance is empty again.
    static void Destroy();

    virtual ~DataOfRuntimeBuild();

    // Table accessors: true with [begin, end) over the rows; false, outputs untouched, when never loaded.
    bool GetPilotTable(PilotDefinition*& begin, PilotDefinition*& end) const;
    bool GetRobotTable(RobotDefinition*& begin, RobotDefinition*& end) const;
    bool GetWeaponOneTable(WeaponSet*& begin, WeaponSet*& end) const;
    bool GetPilotNameTable(PilotNameRecord*& begin, PilotNameRecord*& end) const;
    bool GetSkPriTable(SkPriRow*& begin, SkPriRow*& end) const;
    bool GetSkillTable(SkillRow*& begin, SkillRow*& end) const;
    bool GetSpiritTable(SpiritRow*& begin, SpiritRow*& end) const;
    bool GetBrtSpTable(BrtSpRow*& begin, BrtSpRow*& end) const;
    bool GetDeadMessageTable(DeadMessageRow*& begin, DeadMessageRow*& end) const;
    bool GetGrowTable(GrowRow*& begin, GrowRow*& end) const;
    bool GetGrowIndexTable(uint8_t*& begin, uint8_t*& end) const;
    bool GetProductNameTable(ProductNameRow*& begin, ProductNameRow*& end) const;
    bool GetBoostPartTable(BoostPartRow*& begin, BoostPartRow*& end) const;
    bool GetPilotIdIndex(IdIndexPair*& begin, IdIndexPair*& end) const;
    bool GetPilotNameIndex(IdIndexPair*& begin, IdIndexPair*& end) const;
    bool GetRobotIdIndex(IdIndexPair*& begin, IdIndexPair*& end) const;
    bool GetRobotWeaponIndex(IdIndexPair*& begin, IdIndexPair*& end) const;

    // Any slot: its rows and count (null when never loaded).
    uint8_t* Rows(MasterTable table) const { return slots_[Index(table)].rows.get(); }
    uint64_t RowCount(MasterTable table) const { return slots_[Index(table)].count; }

    // The table setter of one slot (chunk data and row count, bytes for byte blocks) -> accepted. "j-string" is
    // taken once; "p-dlgonl" is sorted after copying.
    bool SetTable(MasterTable table, const uint8_t* data, uint64_t count);
    // The setter of encyclopedia table `position` (view order 0..20).
    bool SetEncyclopediaTable(int position, const uint8_t* data, uint64_t count);

    // The post-load passes.
    bool ResolveTexts();
    bool ResolveWeaponRows();
    bool ConvertBoostRates();
    bool CopyEditablePilotNames();
    bool ResolveEncyclopediaTexts();

    // Writes the 21 table pointers into the view (its first six words left alone); returns the text block.
    mt_zukan::Type_JoinedStringInZukan* GetEncyclopediaView(EncyclopediaTableView& view);
    mt_zukan::EncyclopediaTables& Encyclopedia() { return *encyclopedia_; }

    EditablePilotName& GetEditableName(int index) { return editableNames_[index]; }

    // The text a text field holds: a pointer into the master text block or an editable name; null for anything
    // else (an unresolved string number).
    const char* Text(TextRef field) const;

    // The string lookup of the text pass: the text of string number n, null on a miss.
    const char* LookupString(uint64_t n) const;

private:
    DataOfRuntimeBuild();
    static int Index(MasterTable table) { return static_cast<int>(table); }

    struct Slot {
        uint64_t count = 0;
        std::unique_ptr<uint8_t[]> rows;
        uint64_t capacity = 0;
    };

    template <class Row>
    bool Span(MasterTable table, Row*& begin, Row*& end) const;
    // Resolves the text fields at `offsets` of every row of a table.
    void ResolveTableTexts(MasterTable table, std::initializer_list<uint32_t> offsets, bool nullOnMiss);

    EditablePilotName editableNames_[kEditableNameCount] = {};
    Slot slots_[kMasterTableCount];
    std::unique_ptr<mt_zukan::EncyclopediaTables> encyclopedia_;
};

}  // namespace rask::mt

// The text of a master text field (null when unresolved or when no database exists).
const char* MasterText(TextRef field);

// The id of the first "pidividx" ("ridividx") pair whose row equals `row`; -1 when none or not loaded.
int32_t GetPilotIdAtRow(int32_t row);
int32_t GetRobotIdAtRow(int32_t row);
// The text of the first row of the second keyed-text table with that key; "" otherwise. The chunk walk can never
// fill that table, so this answers "".
const char* FindKeyedText(int32_t key);
// The id of the first pilot name row (robot row) whose code text equals `code` byte for byte; -1 for null, a
// missing table or no match.
int32_t GetPilotIdByCode(const char* code);
int32_t GetRobotIdByCode(const char* code);
// The same through the id cache, which remembers the answers of GetPilotIdByCode per code text.
int32_t GetCachedPilotIdByCode(const char* code);
