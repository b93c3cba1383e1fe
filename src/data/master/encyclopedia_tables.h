// The encyclopedia index tables of the master data: 20 small typed arrays and the joined encyclopedia text block,
// filled from the encyclopedia chunk file. Text elements hold byte offsets into "jstr-zkn" in the file and text
// pointers (null for an offset outside the block) once ResolveEncyclopediaTexts has run; until then a text table's
// end pointer is unset, so it reads as empty.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vela::mt::type {
using pilot_id = int32_t;
using robot_id = int32_t;
}  // namespace vela::mt::type

namespace mt_zukan {

struct IdAndIndex {
    int32_t id;
    int32_t index;
};
static_assert(sizeof(IdAndIndex) == 8);

struct IdAndString {
    uint64_t id;
    uint64_t text;  // offset in the file, pointer after the text pass
    const char* Text() const { return reinterpret_cast<const char*>(static_cast<uintptr_t>(text)); }
};
static_assert(sizeof(IdAndString) == 16);

struct CharaPointerOnly {
    uint64_t text;
    const char* Text() const { return reinterpret_cast<const char*>(static_cast<uintptr_t>(text)); }
};
static_assert(sizeof(CharaPointerOnly) == 8);

class Base {
public:
    virtual ~Base() = default;
    virtual int Clear() = 0;
};

template <class T>
class Base1 : public Base {
public:
    Base1() = default;
    Base1(const Base1&) = delete;
    Base1& operator=(const Base1&) = delete;
    ~Base1() override { Clear(); }

    int Clear() override {
        delete[] first_;
        first_ = nullptr;
        last_ = nullptr;
        count_ = 0;
        return 0;
    }

    // Takes `count` elements from `data` (unaligned bytes); refuses null data or a count of 0 (the count is 0
    // afterwards). Tables without texts set their end at once; text tables leave it for the text pass.
    bool Set(const uint8_t* data, uint64_t count, bool setEnd);
    // Sets the end pointer (first + count).
    void SetEnd() { last_ = first_ == nullptr ? nullptr : first_ + count_; }

    T* begin() const { return first_; }
    T* end() const { return last_; }
    uint64_t Count() const { return count_; }
    // The elements readers see: [begin, end), empty while the end is unset.
    std::size_t Size() const {
        return first_ == nullptr || last_ == nullptr ? 0 : static_cast<std::size_t>(last_ - first_);
    }

private:
    T* first_ = nullptr;
    T* last_ = nullptr;
    uint64_t count_ = 0;
};

class Type_pidValueAndPronounceString : public Base1<IdAndString> {};
class Type_productName4Pilot : public Base1<CharaPointerOnly> {};
class Type_productName4Robot : public Base1<CharaPointerOnly> {};
class Type_productName4Keyword : public Base1<CharaPointerOnly> {};
class Type_keywordName : public Base1<CharaPointerOnly> {};
class Type_asRid : public Base1<vela::mt::type::robot_id> {};
class Type_asRid_Ordered_Pronunciation : public Base1<vela::mt::type::robot_id> {};
class Type_asZid_by_Rid : public Base1<IdAndIndex> {};
class Type_asPid : public Base1<vela::mt::type::pilot_id> {};
class Type_asPid_Ordered_Pronunciation : public Base1<vela::mt::type::pilot_id> {};
class Type_asZid_by_Pid : public Base1<IdAndIndex> {};
class Type_aPid_to_ProductName : public Base1<IdAndIndex> {};
class Type_aRid_to_ProductName : public Base1<IdAndIndex> {};
class Type_aKWid_to_ProductName : public Base1<unsigned char> {};
class Type_asKWid_Ordered_Pronunciation : public Base1<short> {};
class Type_asZid_by_KWid : public Base1<short> {};
class Type_asKWid_product_ordered : public Base1<short> {};
class Type_aryNameIdInOrderOfDescription : public Base1<unsigned char> {};
class Type_aryItemNameOfProductOrderedByNameId : public Base1<CharaPointerOnly> {};
class Type_constDataAry : public Base1<unsigned int> {};

// The joined encyclopedia text block. A block whose last byte is not zero gets one more, so no text runs past it.
class Type_JoinedStringInZukan {
public:
    Type_JoinedStringInZukan() = default;
    Type_JoinedStringInZukan(const Type_JoinedStringInZukan&) = delete;
    Type_JoinedStringInZukan& operator=(const Type_JoinedStringInZukan&) = delete;
    virtual ~Type_JoinedStringInZukan() { Clear(); }

    bool Set(const uint8_t* data, uint64_t count);
    void Clear();
    uint64_t Count() const { return count_; }
    const char* Bytes() const { return bytes_; }

private:
    uint64_t count_ = 0;
    char* bytes_ = nullptr;
};

// The 21 tables in view order.
struct EncyclopediaTables {
    Type_pidValueAndPronounceString pidPronounce;        // 0 "pid_prs"
    Type_productName4Pilot productNamePilot;             // 1 "prdnm_p"
    Type_productName4Robot productNameRobot;             // 2 "prdnm_r"
    Type_productName4Keyword productNameKeyword;         // 3 "prdnm_kw"
    Type_keywordName keywordName;                        // 4 "kw_name"
    Type_asRid robotIds;                                 // 5 "rid_ency"
    Type_asRid_Ordered_Pronunciation robotIdsByReading;  // 6 "rid_pro"
    Type_asZid_by_Rid robotIdToIndex;                    // 7 "rid2idx"
    Type_asPid pilotIds;                                 // 8 "pid_ency"
    Type_asPid_Ordered_Pronunciation pilotIdsByReading;  // 9 "pid_pro"
    Type_asZid_by_Pid pilotIdToIndex;                    // 10 "pid2idx"
    Type_aPid_to_ProductName pilotIdToProduct;           // 11 "pid2pdid"
    Type_aRid_to_ProductName robotIdToProduct;           // 12 "rid2pdid"
    Type_aKWid_to_ProductName keywordToProduct;          // 13 "kid2pdid"
    Type_asKWid_Ordered_Pronunciation keywordsByReading; // 14 "kid_pro"
    Type_asZid_by_KWid keywordToIndex;                   // 15 "kid2idx"
    Type_asKWid_product_ordered keywordsByProduct;       // 16 "kid_ord"
    Type_aryNameIdInOrderOfDescription nameIdOrder;      // 17 "nmid_ord"
    Type_aryItemNameOfProductOrderedByNameId productItemNames;  // 18 "prdnm2id"
    Type_constDataAry constants;                         // 19 "constzkn"
    Type_JoinedStringInZukan texts;                      // 20 "jstr-zkn"
};

}  // namespace mt_zukan

// What GetEncyclopediaView hands out: six words of the caller's own, then one pointer per table in view order.
struct EncyclopediaTableView {
    uint64_t callerWords[6];
    mt_zukan::Type_pidValueAndPronounceString* pidPronounce;
    mt_zukan::Type_productName4Pilot* productNamePilot;
    mt_zukan::Type_productName4Robot* productNameRobot;
    mt_zukan::Type_productName4Keyword* productNameKeyword;
    mt_zukan::Type_keywordName* keywordName;
    mt_zukan::Type_asRid* robotIds;
    mt_zukan::Type_asRid_Ordered_Pronunciation* robotIdsByReading;
    mt_zukan::Type_asZid_by_Rid* robotIdToIndex;
    mt_zukan::Type_asPid* pilotIds;
    mt_zukan::Type_asPid_Ordered_Pronunciation* pilotIdsByReading;
    mt_zukan::Type_asZid_by_Pid* pilotIdToIndex;
    mt_zukan::Type_aPid_to_ProductName* pilotIdToProduct;
    mt_zukan::Type_aRid_to_ProductName* robotIdToProduct;
    mt_zukan::Type_aKWid_to_ProductName* keywordToProduct;
    mt_zukan::Type_asKWid_Ordered_Pronunciation* keywordsByReading;
    mt_zukan::Type_asZid_by_KWid* keywordToIndex;
    mt_zukan::Type_asKWid_product_ordered* keywordsByProduct;
    mt_zukan::Type_aryNameIdInOrderOfDescription* nameIdOrder;
    mt_zukan::Type_aryItemNameOfProductOrderedByNameId* productItemNames;
    mt_zukan::Type_constDataAry* constants;
    mt_zukan::Type_JoinedStringInZukan* texts;
};
static_assert(sizeof(EncyclopediaTableView) == 6 * 8 + 21 * 8);

#include "data/master/encyclopedia_tables_impl.h"
