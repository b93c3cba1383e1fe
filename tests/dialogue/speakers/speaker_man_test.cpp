// The speaker managers: a message line through its speaker to the window, the keys that select no place, the text
// shown only for speaking places, and the window slide reported on the broadcaster.
#include "dialogue/speakers/speaker_man.h"

#include "data/scenario/sdemo_window_position.h"
#include "data/providers/broadcaster.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/windows/dialogue.h"
#include "dialogue/windows/dialogue_factory.h"

#include "dialogue/speaker_scene_reset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using MtA::PersonFactoryLike;
using vela::mt::Person;

// A plain global, because the broadcaster is handed a bare function pointer and CountSlideEvent
// has no test object to write to. Clear sets it back to 0 around every test.
int g_slideEvents = 0;
void CountSlideEvent() { ++g_slideEvents; }

// Each test picks one manager with MakeMapEv or MakeSDemo, feeds it lines through Speak, then
// reads the result from the first dialogue and from the persons in the shared factory.
class SpeakerManTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override {
        // The manager goes before Clear destroys the singletons it was working with, so it does
        // not outlive them.
        manager_.reset();
        Clear();
    }
    static void Clear() {
        testsupport::ResetSpeakerScene();
        g_slideEvents = 0;
    }
    void MakeMapEv() {
        // Clear destroys the global state, so the mode has to be set again for each manager: 2
        // goes with map events, 1 with the story demo.
        MtA::GlobalStuff::Instance()->SetMode(2);
        manager_ = vela::mt::SpeakerManMapEv::Create();
        ASSERT_NE(manager_, nullptr);
    }
    void MakeSDemo() {
        MtA::GlobalStuff::Instance()->SetMode(1);
        manager_ = vela::mt::SpeakerManSDemo::Create();
        ASSERT_NE(manager_, nullptr);
    }
    // A line as the event function runs it: SetSpeaker, then Step each frame until it reports the line shown.
    int Speak(int32_t key, const char* text, int32_t personId, int32_t kindFlags = 1) {
        // Speak expects the key to have a place. Tests of keys without one call SetSpeaker
        // directly, since it answers false for them.
        EXPECT_TRUE(manager_->SetSpeaker(key, text, personId, 0, kindFlags));
        // Counts the Step calls, including the one that answers true: false then true gives 2. A
        // line that never gets ready ends the loop after 20 calls instead of hanging the test.
        int frames = 1;
        while (!manager_->Step() && frames < 20) ++frames;
        manager_->CommitVisibility();
        return frames;
    }
    // Null for a place that has had no person yet, so dereference it only after a line was spoken
    // there.
    static Person* At(int32_t place) { return PersonFactoryLike::Instance()->Get(place); }
    std::string FirstLine() const { return manager_->FirstDialogue()->FirstPart()->Line(); }
    std::string SecondLine() const { return manager_->FirstDialogue()->SecondPart()->Line(); }

    std::unique_ptr<CSpeakerMan> manager_;
};

TEST_F(SpeakerManTest, ALineHighlightsItsSpeakerAndShowsTheText) {
    MakeMapEv();
    EXPECT_FALSE(manager_->IsBusy()) << "nothing shown yet";
    EXPECT_EQ(Speak(0, "Hello", 10), 2) << "the person's picture is ready on the second frame";
    EXPECT_EQ(FirstLine(), "Hello");
    EXPECT_EQ(SecondLine(), "Hello");
    EXPECT_TRUE(manager_->FirstDialogue()->Window()->IsShown());
    EXPECT_TRUE(manager_->IsBusy());
    EXPECT_TRUE(At(0)->Has(Person::kActiveSpeaker));
    EXPECT_TRUE(At(0)->Has(Person::kVisible));

    Speak(1, "Reply", 11);
    EXPECT_EQ(FirstLine(), "Reply");
    EXPECT_TRUE(At(1)->Has(Person::kActiveSpeaker));
    EXPECT_FALSE(At(0)->Has(Person::kActiveSpeaker));
    EXPECT_TRUE(At(0)->Has(Person::kDimmed));
    EXPECT_FALSE(At(1)->Has(Person::kDimmed));

    // Step with nothing queued still highlights and shows the line.
    manager_->HideWindow();
    // The highlight is moved away by hand. Without this the check on place 1 would pass on what
    // the previous line left behind.
    PersonFactoryLike::Instance()->SetActiveSpeaker(4);
    EXPECT_TRUE(manager_->Step());
    EXPECT_TRUE(At(1)->Has(Person::kActiveSpeaker));
    EXPECT_TRUE(manager_->FirstDialogue()->Window()->IsShown());

    // The person object stays at its place after a reset, only its id becomes -1, which is why
    // At(0) can still be dereferenced below.
    manager_->ResetPersons();
    EXPECT_FALSE(manager_->FirstDialogue()->Window()->IsShown());
    EXPECT_EQ(At(0)->PersonId(), -1);
}

TEST_F(SpeakerManTest, TextOnlyForSpeakingPlaces) {
    // Map events show text for places 0 and 1 only: a line of place 2 keeps the previous text.
    MakeMapEv();
    Speak(0, "First", 20);
    Speak(2, "Hidden", 21);
    EXPECT_TRUE(At(2)->Has(Person::kActiveSpeaker));
    EXPECT_EQ(FirstLine(), "First");
    // The manager's line text follows every line, while the window's text is held back for place
    // 2. The two must not be taken for the same thing.
    EXPECT_EQ(manager_->LineText(), std::string("Hidden"));
    // Run by hand so that the story-demo half starts with no manager and an empty scene. The test
    // framework still calls it again at the end.
    TearDown();

    MakeSDemo();
    Speak(0, "First", 20);
    Speak(2, "Shown", 21);
    EXPECT_EQ(FirstLine(), "Shown");
    EXPECT_EQ(manager_->SecondDialogue()->FirstPart()->Line(), std::string()) << "the second dialogue is not addressed";
    manager_->Hook17();
    EXPECT_EQ(FirstLine(), "") << "the story demo's hook 17 empties the text";
}

TEST_F(SpeakerManTest, KeysWithoutAPlaceChangeNoSpeaker) {
    MakeSDemo();
    Speak(1, "One", 30);
    for (int32_t key : {3, 4, -1}) {
        EXPECT_FALSE(manager_->SetSpeaker(key, "Nobody", 31, 0, 1)) << key;
        EXPECT_EQ(manager_->LineText(), std::string("Nobody")) << "the line text is still replaced";
        EXPECT_EQ(PersonFactoryLike::Instance()->SpeakerPlace(), 1);
        // GetOrCreate instead of At, because place 4 may have no person yet and the check needs
        // one to ask.
        EXPECT_FALSE(PersonFactoryLike::Instance()->GetOrCreate(4)->IsActionRunning());
    }
    // A key without a place reaches no person either.
    manager_->HidePerson(3);
    manager_->RemovePerson(3);
    EXPECT_TRUE(At(1)->Has(Person::kVisible));
}

TEST_F(SpeakerManTest, RemoveHideShowAndForgetPersons) {
    MakeMapEv();
    Speak(0, "Hi", 40);
    manager_->RemovePerson(1);  // empty place: nothing happens
    EXPECT_EQ(At(1), nullptr);

    // The window is hidden first, so that ShowPerson has something to bring back.
    manager_->HideWindow();
    manager_->HidePerson(0);
    EXPECT_FALSE(At(0)->Has(Person::kVisible));
    manager_->ShowPerson(0);
    EXPECT_TRUE(At(0)->Has(Person::kVisible));
    EXPECT_TRUE(manager_->FirstDialogue()->Window()->IsShown()) << "showing a person shows the window";

    manager_->RemovePerson(0);
    EXPECT_FALSE(At(0)->Has(Person::kVisible));
    EXPECT_EQ(At(0)->PersonId(), -1);
    // The last shown id has to be forgotten too: person 40 then counts as new and starts a fade,
    // seen below as alpha 16.
    EXPECT_EQ(PersonFactoryLike::Instance()->LastShown(0), -1);
    Speak(0, "Back", 40);
    EXPECT_EQ(At(0)->Alpha(), 16) << "a forgotten person fades in again";

    manager_->SetColourKey(3);
    EXPECT_EQ(At(0)->ColourKey(), 3);
    // The key must reach both the persons on stage and the shared PersonReady object.
    EXPECT_EQ(MtA::PersonReady::Instance()->ColourKey(), 3);
    manager_->SetInstant(true);
    EXPECT_TRUE(At(0)->Has(Person::kInstant));

    manager_->SetTextDimmed();
    EXPECT_EQ(manager_->FirstDialogue()->FirstPart()->Text()->Brightness(), 127);
    manager_->SetTextNormal();
    EXPECT_EQ(manager_->FirstDialogue()->FirstPart()->Text()->Brightness(), -1);
}

TEST_F(SpeakerManTest, UpdatePersonsMapsTheDrawResult) {
    MakeMapEv();
    const vela::mt::PersonDrawContext context;
    Speak(0, "Fading", 50);
    EXPECT_EQ(manager_->UpdatePersons(&context), 2) << "fading in";
    // The first update set the draw latch, so a second one in the same frame answers 3 without
    // regard to the fade. Each later step clears the latch first.
    EXPECT_EQ(manager_->UpdatePersons(&context), 3) << "already drawn this frame";
    PersonFactoryLike::Instance()->SetInstantAll(true);
    PersonFactoryLike::Instance()->ClearDrawLatch();
    manager_->UpdatePersons(&context);
    PersonFactoryLike::Instance()->ClearDrawLatch();
    EXPECT_EQ(manager_->UpdatePersons(&context), 1) << "all drawn and opaque";
    PersonFactoryLike::Instance()->HideAll();
    // With the latch cleared, the 3 below can only come from the hidden persons.
    PersonFactoryLike::Instance()->ClearDrawLatch();
    EXPECT_EQ(manager_->UpdatePersons(&context), 3) << "nothing drawn";
}

TEST_F(SpeakerManTest, TheStoryDemoWindowOpensAndItsSlideIsBroadcast) {
    ASSERT_TRUE(rask::mt::BroadCaster::Instance()->Subscribe(2, &CountSlideEvent));
    const MtA::MessageCommandView view;

    MakeMapEv();
    Speak(0, "Map", 60);
    EXPECT_FALSE(manager_->FirstDialogue()->IsAnimating()) << "a map event's window is not opened";
    manager_->UpdateWindowText(view);
    EXPECT_EQ(g_slideEvents, 0);
    manager_.reset();
    // Only the persons are dropped between the halves. A full Clear would also release the
    // broadcaster and lose the subscription made above.
    PersonFactoryLike::DestroyInstance();

    MakeSDemo();
    Speak(0, "Demo", 61);
    EXPECT_TRUE(manager_->FirstDialogue()->IsAnimating()) << "opened after the text was given";
    EXPECT_FALSE(manager_->IsBusy()) << "busy only once the slide has settled";
    manager_->UpdateWindowText(view);
    EXPECT_EQ(g_slideEvents, 1) << "one broadcast a frame while it slides";
    EXPECT_TRUE(manager_->RunWindowHook2(view));
}

}  // namespace
