// Spirit rows 0..35 in the master database for tests: every kind targets the user's own unit unless a setting says
// otherwise. The rows stay until the scope ends, which deletes the database.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "data/master/runtime_build.h"

namespace ruletest {

struct SpiritRowSetting {
    int kind;
    uint8_t side;   // 0 own, 1 allies, 2 enemies
    uint8_t scope;  // 0 one, 1 area, 2 all, 3 squad
    uint8_t flags = 0;
    uint8_t duration = 0;  // duration kind 0..8 (byte 32)
};

class SpiritRowsScope {
public:
    explicit SpiritRowsScope(const std::vector<SpiritRowSetting>& settings = {}) {
        std::vector<SpiritRow> rows(36, SpiritRow{});
        for (const SpiritRowSetting& setting : settings) {
            SpiritRow& row = rows[static_cast<size_t>(setting.kind)];
            row.targetSide = setting.side;
            row.targetScope = setting.scope;
            row.flags = setting.flags;
            row.timingType = setting.duration;
        }
        EXPECT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->SetTable(
            rask::mt::MasterTable::kSpirit, reinterpret_cast<const uint8_t*>(rows.data()), rows.size()));
    }
    ~SpiritRowsScope() { rask::mt::DataOfRuntimeBuild::Destroy(); }
    SpiritRowsScope(const SpiritRowsScope&) = delete;
    SpiritRowsScope& operator=(const SpiritRowsScope&) = delete;
};

}  // namespace ruletest
