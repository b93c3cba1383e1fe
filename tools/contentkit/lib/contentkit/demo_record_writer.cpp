/*
 * Lays out a demo battle record as bytes and builds the three sample records of a demo set. A
 * record is a 4-byte header, then for each side an 8-byte header and its unit blocks, then 16-byte
 * action blocks, then the trailing data. Actions refer to units by a number that runs on across
 * both sides, so the order of the units decides what an action means. Counts go out as single
 * bytes, so a list may hold at most 255 entries.
 */
#include "contentkit/demo_record_writer.h"

#include "contentkit/le_bytes.h"

namespace contentkit {
namespace {

// A unit takes 12 bytes and 4 more per weapon, so a reader needs the weapon count, written ahead
// of the weapons, to find the next unit.
void PutUnits(std::vector<uint8_t>& out, const std::vector<DemoUnitBlock>& units) {
    for (const DemoUnitBlock& u : units) {
        PutU16(out, static_cast<uint16_t>(u.robot));
        PutU16(out, static_cast<uint16_t>(u.pilotCutIn));
        PutU8(out, static_cast<uint8_t>(u.weapons.size()));
        PutU8(out, u.quoteSet);
        PutU16(out, u.maxHp);
        PutU16(out, u.hp);
        PutU8(out, u.maxEn);
        PutU8(out, u.en);
        for (const DemoWeaponRecord& w : u.weapons) {
            PutU16(out, static_cast<uint16_t>(w.number));
            PutU16(out, w.offset);
        }
    }
}

DemoUnitBlock Unit(int16_t robot, int16_t weapon, uint16_t hp, int16_t pilotCutIn = -1) {
    DemoUnitBlock u;
    u.robot = robot;
    u.pilotCutIn = pilotCutIn;
    u.maxHp = 5000;
    u.hp = hp;
    u.quoteSet = static_cast<uint8_t>(robot % 4);
    // A negative weapon leaves the list empty, which PutUnits writes as count 0 with nothing after
    // the block.
    if (weapon >= 0) u.weapons.push_back({weapon, 0});
    return u;
}

// The opening shows side 0's first unit; the attack follows.
DemoActionBlock Opening(uint8_t actor) {
    DemoActionBlock a;
    a.flags = 0x08;
    a.actor = actor;
    a.actionCode = 1;
    return a;
}

DemoActionBlock Attack(uint8_t kind, uint8_t actor, uint16_t damage, std::vector<std::array<uint8_t, 2>> targets,
                       uint8_t hpState) {
    DemoActionBlock a;
    // Bit 5 is set only for two or more targets; a single one leaves the flags 0, though its count
    // of 1 is still stored.
    a.flags = targets.size() > 1 ? 0x20 : 0;
    a.kind = kind;
    a.actor = actor;
    a.damage = damage;
    // Must be read before the move below empties the list.
    a.targetCount = static_cast<uint8_t>(targets.size());
    a.hpState = hpState;
    a.targets = std::move(targets);
    return a;
}

}  // namespace

std::vector<uint8_t> WriteDemoRecord(const DemoRecordLayout& r) {
    std::vector<uint8_t> out;
    PutU8(out, r.playerSide);
    PutU8(out, r.titleKind);
    PutU8(out, static_cast<uint8_t>(r.actions.size()));
    PutU8(out, r.bgm);
    PutU8(out, static_cast<uint8_t>(r.units[0].size()));
    PutU8(out, r.backgroundFlag[0]);
    PutU16(out, static_cast<uint16_t>(r.background[0]));
    PutU8(out, 0);
    PutU8(out, r.panelKind[0]);
    PutU16(out, 0);
    PutUnits(out, r.units[0]);
    PutU8(out, static_cast<uint8_t>(r.units[1].size()));
    PutU8(out, r.backgroundFlag[1]);
    PutU16(out, static_cast<uint16_t>(r.background[1]));
    PutU8(out, 0);
    PutU8(out, r.panelKind[1]);
    PutU16(out, 0);
    PutUnits(out, r.units[1]);
    for (const DemoActionBlock& a : r.actions) {
        std::array<uint8_t, 16> b{};
        b[0] = a.flags;
        b[1] = a.kind;
        b[2] = a.actor;
        b[3] = a.actionCode;
        b[4] = static_cast<uint8_t>(a.damage);
        b[5] = static_cast<uint8_t>(a.damage >> 8);
        b[6] = a.targetCount;
        b[7] = a.resultKind;
        b[8] = a.hpState;
        b[9] = a.resultByte;
        // Pairs start at byte 10 and the block has room for three: t = 2 gives 15 < 16, while t =
        // 3 gives 17 and ends the loop. Unused places keep the zeros b began with.
        for (std::size_t t = 0; t < a.targets.size() && 11 + 2 * t < b.size(); ++t) {
            b[10 + 2 * t] = a.targets[t][0];
            b[11 + 2 * t] = a.targets[t][1];
        }
        PutBytes(out, b);
    }
    PutBytes(out, r.data);
    return out;
}

std::vector<DemoRecordLayout> DemoSetRecords(int set) {
    // Side 0: blocks 0 and 1; side 1: blocks 2 and 3. Demos 0 and 2 of each set: a single attack with a pilot cut-in;
    // demo 1: side 1 strikes back through a barrier; set 1's demo 0 hits two targets; set 2's destroys its target.
    std::vector<DemoRecordLayout> records;
    for (int demo = 0; demo < 3; ++demo) {
        DemoRecordLayout r;
        r.titleKind = static_cast<uint8_t>(set);
        // Numbers run on over the sets: set 2, demo 1 gives 2 * 3 + 1 = 7.
        r.bgm = static_cast<uint8_t>(set * 3 + demo);
        r.backgroundFlag = {1, 0};
        r.background = {0, 1};
        r.units[0] = {Unit(0, 0, 4200, 0), Unit(1, 1, 3000)};
        r.units[1] = {Unit(2, 0, 3600), Unit(3, 1, 2500)};
        r.data = {0, 0, 0, 0, 0, 0, 0, 0};
        if (demo != 1) {
            r.actions.push_back(Opening(0));
            // Set 2's damage of 3600 equals the hp block 2 starts with, which goes with its
            // hpState of 0.
            if (set == 1) r.actions.push_back(Attack(1, 0, 900, {{2, 0}, {3, 0}}, 2));
            else if (set == 2) r.actions.push_back(Attack(2, 0, 3600, {{2, 0}}, 0));
            else r.actions.push_back(Attack(1, 0, 1200, {{2, 0}}, 2));
        } else {
            r.playerSide = 1;
            r.actions.push_back(Opening(2));
            r.actions.push_back(Attack(4, 2, 0, {{0, 1}}, 3));
            r.actions.back().resultKind = 1;
        }
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace contentkit
