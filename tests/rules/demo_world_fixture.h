// Rule tests over the demo master data: a testsupport::World (data folder, game manager, director) with the effect
// caches emptied and the ability index built around each test.
#pragma once
#include <gtest/gtest.h>

#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"
#include "support/world_fixture.h"

namespace ruletest {

class DemoWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearEffectCaches();
        BuildAbilityIndex();
    }
    void TearDown() override { ClearEffectCaches(); }

    testsupport::World world;
};

}  // namespace ruletest
