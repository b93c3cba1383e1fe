// The player's stock of the 87 part kinds (0..86), kept in the first 87 rule entries of GameProgress: how many of a
// kind are owned, how many were obtained on the current stage and are not yet the player's for good (temporary),
// and how many of each are equipped. Copies are claimed when a part is equipped and released when it is removed.
#pragma once
#include <cstdint>

inline constexpr int32_t kPartStockKinds = 87;
inline constexpr int32_t kPartStockMax = 99;

// Answers of ClaimPartForEquip and ReleaseEquippedPart.
enum : int32_t {
    kPartClaimedPermanent = 0,
    kPartNeverObtained = 1,
    kPartNoCopy = 2,
    kPartClaimedTemporary = 4,
};

// Every kind never obtained again: owned -1, every other count and the new mark 0.
void ResetPartStock();
// Owned := n for a kind never obtained, else owned + n; at most 99; the new mark set and the unlock tracking told.
// Kinds outside 0..86 ignored.
void AddPartStock(int32_t kind, int32_t n);
// Lowers an obtained kind's owned count by n (a sale), never below 0; a kind never obtained, one outside the stock
// and n <= 0 are ignored.
void RemovePartStock(int32_t kind, int32_t n);
// The same as obtained on the stage: a kind never obtained starts at 0; when owned + n reaches 100 the owned count
// becomes 99 and the temporary count is left, otherwise both grow by n.
void AddPartStockBoth(int32_t kind, int32_t n);
// Takes one temporary copy back; when every temporary copy is equipped, the first unit of the data model holding
// one loses it first.
void RemoveTemporaryPart(int32_t kind);
// Gives an equipped copy back to the temporary (pool flag set) or permanent copies: kPartClaimedPermanent (0) when
// done, kPartNeverObtained, or kPartNoCopy when nothing of that pool is equipped.
int32_t ReleaseEquippedPart(int32_t kind, bool pool);
// Claims a free copy for equipping, a permanent one first: kPartClaimedPermanent, kPartClaimedTemporary,
// kPartNoCopy or kPartNeverObtained.
int32_t ClaimPartForEquip(int32_t kind);

// Counts; 0 for a kind never obtained or outside the stock.
int32_t GetPartStockCount(int32_t kind);
int32_t GetTemporaryPartCount(int32_t kind);
int32_t GetPermanentPartCount(int32_t kind);      // owned - temporary
int32_t GetFreePermanentPartCount(int32_t kind);  // owned - temporary - equipped permanent copies
int32_t GetFreePartCount(int32_t kind);           // owned - every equipped copy
// Equipped copies taken from the temporary copies.
int32_t GetEquippedTemporaryPartCount(int32_t kind);
bool IsPartObtained(int32_t kind);
// Some part kind has a permanent copy (outside the copies of the current stage): what the factory can buy back.
bool HasAnyPartForSale();
bool HasPartNewMark(int32_t kind);
void SetPartNewMark(int32_t kind, bool on);
void ClearPartNewMarks();
