// Speaker managers: between a message script's window-position event function and what a spoken line needs on
// screen. For each line a manager picks the speaker place, hands the incoming person to the person set, and once the
// person is ready marks who speaks, dims the others, puts the line into the message window and opens it. Map events
// use SpeakerManMapEv (one dialogue), story demos SpeakerManSDemo (two dialogues, of which only the first is
// addressed).
#pragma once
#include <cstdint>
#include <memory>

#include "dialogue/windows/command_view.h"

namespace vela::mt {
struct PersonDrawContext;
}
namespace MtA {
class Dialogue;
}

class CSpeakerMan {
public:
    CSpeakerMan(const CSpeakerMan&) = delete;
    CSpeakerMan& operator=(const CSpeakerMan&) = delete;

    // Virtual operations in slot order. Keys are speaker keys: 0, 1, 2 select that place, any other key none.
    virtual ~CSpeakerMan();
    virtual bool IsBusy();
    virtual bool IsFirstWindowBusy();
    virtual bool IsSecondWindowBusy();
    virtual void HideWindow();
    virtual void ShowWindowFor(int32_t speakerPlace);
    virtual void ResetPersons();
    // Each frame while a line waits for its speaker: true once the person is ready and the line is shown.
    virtual bool Step();
    virtual void Hook8() {}
    virtual void Hook9() {}
    virtual void Hook10() {}
    virtual void HidePerson(int32_t key);
    virtual void ShowPerson(int32_t key);
    virtual void RemovePerson(int32_t key);
    virtual void ForgetPerson(int32_t key);
    virtual void SetColourKey(int32_t key);
    virtual void SetInstant(bool on);
    virtual void Hook17() {}
    virtual void SetTextDimmed();
    virtual void SetTextNormal();
    virtual bool Hook20() { return true; }
    // Gives the text to both text parts of the first dialogue when a person of a speaking place is the active
    // speaker (map events: places 0 and 1; story demos: 0 to 2).
    virtual void ShowText(const char* text);
    virtual void AfterShowText() = 0;

    // The person set's SetSpeakerSlot; the line text is replaced even when it refuses.
    bool SetSpeaker(int32_t key, const char* text, int32_t personId, int32_t faceId, int32_t kindFlags);
    // The person set's UpdateAndDrawPersons mapped: all drawn at full opacity 1, somebody fading in 2, else 3.
    int32_t UpdatePersons(const vela::mt::PersonDrawContext* context);
    void CommitVisibility();
    // Presents the first dialogue on the side of the active speaker; broadcasts event 2 while its window slides.
    // True when the line was drawn.
    bool UpdateWindowText(const MtA::MessageCommandView& view);
    bool RunWindowHook2(const MtA::MessageCommandView& view);
    bool RunWindowHook3(const MtA::MessageCommandView& view);

    MtA::Dialogue* FirstDialogue() const { return holder_->first.get(); }
    MtA::Dialogue* SecondDialogue() const { return holder_->second.get(); }
    const char* LineText() const { return holder_->lineText; }

protected:
    // Takes the dialogues; the second may be null.
    CSpeakerMan(std::unique_ptr<MtA::Dialogue> first, std::unique_ptr<MtA::Dialogue> second);
    // Whether a person of places 0 to last is the active speaker.
    static bool SpeakerAmong(int32_t last);

private:
    struct Holder {
        const char* lineText = nullptr;  // into the command record, not owned
        std::unique_ptr<MtA::Dialogue> second;
        std::unique_ptr<MtA::Dialogue> first;
    };
    std::unique_ptr<Holder> holder_;
};

namespace vela::mt {

class SpeakerManMapEv final : public CSpeakerMan {
public:
    // One map-event dialogue from the dialogue factory (text objects 7 and 11, the map talk-window frame); none when
    // a part cannot be had.
    static std::unique_ptr<SpeakerManMapEv> Create();
    void AfterShowText() override {}

private:
    using CSpeakerMan::CSpeakerMan;
};

class SpeakerManSDemo final : public CSpeakerMan {
public:
    // Two story-demo dialogues: the first from text objects 5 and 9 with the frame on side 2, the second from 4 and
    // 8 with the frame on side 1.
    static std::unique_ptr<SpeakerManSDemo> Create();
    void Hook17() override { ShowText(nullptr); }
    void ShowText(const char* text) override;
    // Opens a closed first window with variant 1, then again with variant 2 (opening does not mark it shown).
    void AfterShowText() override;

private:
    using CSpeakerMan::CSpeakerMan;
};

}  // namespace vela::mt
