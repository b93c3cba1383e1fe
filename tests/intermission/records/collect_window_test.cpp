// The collection window over squads on a small map: the carrier's collectable neighbours become the candidates in
// tag mode 1 (none when it has none), the chosen squads go aboard on the selector's confirmation, and a close
// request ends the window with a word to its parent.
#include "intermission/records/collect_window.h"

#include "data/squads/tag_dun.h"
#include "rules/squads/squad_fixture.h"
#include "support/scripted_services.h"
#include "ui/dialogs/confirm_dialogs.h"

#include <gtest/gtest.h>

namespace {

using rask::mt::TagDun;

class CollectWindowTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        SetBlankParts();
        testsupport::InstallScriptedServices();
    }
    void TearDown() override {
        window_.candidates.Clear();
        window_.chosen.Clear();
        SetMainSequenceServices(DefaultMainSequenceServices());
        SquadWorld::TearDown();
    }
    void OpenFor(TagDun* carrier) {
        KZT_TagCoordSet link;
        link.tag = carrier;
        window_.Open(nullptr, &link);
    }
    static uint32_t Mode(const TagDun* tag) { return (tag->State().modeWord >> 8) & 3u; }

    KZT_UIT_Collect window_;
};

TEST_F(CollectWindowTest, TheChosenNeighboursGoAboardTheCarrier) {
    TagDun* carrier = Place(Make(), 0, 5, 5);
    TagDun* first = Place(Make(), 0, 5, 6);
    TagDun* second = Place(Make(), 0, 4, 5);
    Place(Make(), 0, 9, 9);  // too far
    OpenFor(carrier);
    ASSERT_EQ(window_.candidates.Count(), 2);
    window_.candidates.ForEachInPlace([&](TagDun* tag) {
        EXPECT_TRUE(tag == first || tag == second);
        EXPECT_EQ(Mode(tag), 1u);
        return false;
    });
    EXPECT_FALSE(window_.CheckCollect()) << "nothing chosen: refused";
    window_.chosen.Append(second);
    EXPECT_TRUE(window_.CheckCollect());
    EXPECT_NE(second->State().carrierLink, -1) << "aboard";
    EXPECT_EQ(second->State().onMap, 0);
    EXPECT_EQ(first->State().carrierLink, -1) << "not chosen: stays";
    window_.Close(0);
    EXPECT_EQ(window_.chosen.Count(), 0);
}

TEST_F(CollectWindowTest, ACarrierWithNothingToCollectOffersNoCandidates) {
    TagDun* carrier = Place(Make(), 0, 5, 5);
    Place(Make(), 4, 5, 6);  // another side
    OpenFor(carrier);
    EXPECT_EQ(window_.candidates.Count(), 0);
    OpenFor(nullptr);
    EXPECT_EQ(window_.candidates.Count(), 0);
}

TEST_F(CollectWindowTest, ACloseRequestEndsTheWindow) {
    OpenFor(Place(Make(), 0, 5, 5));
    EXPECT_EQ(window_.Update(0), 0);
    window_.AddStateFlags(kTaskCloseRequest);
    EXPECT_EQ(window_.Update(0), 1);
}

}  // namespace
