// Tests that play battles on the demo set's battle archives: a drawing context for the textures, the archives in
// the data folder and the demo descriptors applied.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "contentkit/battle_archive_content.h"
#include "draw2d/draw2d_fixture.h"
#include "support/battle_descriptors_fixture.h"
#include "support/data_folder.h"

namespace battleanimtest {

class DemoBattleDataTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        contentkit::DemoOptions options;
        options.outputDir = data_.Path();
        ASSERT_TRUE(contentkit::WriteDemoBattleArchives(options, error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        ASSERT_TRUE(testsupport::UseDemoBattleDescriptors());
    }
};

}  // namespace battleanimtest
