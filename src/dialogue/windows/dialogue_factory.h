// Owner of the dialogue windows and text parts: three windows (story-demo A and B, map event) and six text parts
// (the first and second of each), each built by its getter on first request. A getter that finds its object built
// returns it and ignores its arguments.
#pragma once
#include "dialogue/windows/dialogue_text.h"
#include "dialogue/windows/dialogue_window.h"

#include <array>
#include <memory>

template <class T>
class HeapSingleton;

namespace MtA {

class DialogueFactory {
public:
    static DialogueFactory* Instance();
    // Deletes every window and text part and the factory.
    static void DestroyInstance();
    virtual ~DialogueFactory() = default;

    DialogueWindow* GetDemoAWindow(DialogueWindowHook hook1, DialogueWindowHook hook2, DialogueWindowHook hook3);
    DialogueWindow* GetDemoBWindow(DialogueWindowHook hook1, DialogueWindowHook hook2, DialogueWindowHook hook3);
    DialogueWindow* GetMapWindow(DialogueWindowHook hook1, DialogueWindowHook hook2, DialogueWindowHook hook3);
    // The callers pass text object 4, 5, 7, 8, 9, 11 with body style 0, 2, 4, 1, 3, 5 respectively.
    DialogueText* GetDemoAFirstPart(CAbsText* text, const MessageTextStyle* style);
    DialogueText* GetDemoBFirstPart(CAbsText* text, const MessageTextStyle* style);
    DialogueText* GetMapFirstPart(CAbsText* text, const MessageTextStyle* style);
    DialogueText* GetDemoASecondPart(CAbsText* text, const MessageTextStyle* style);
    DialogueText* GetDemoBSecondPart(CAbsText* text, const MessageTextStyle* style);
    DialogueText* GetMapSecondPart(CAbsText* text, const MessageTextStyle* style);

private:
    friend class HeapSingleton<DialogueFactory>;
    DialogueFactory() = default;
    DialogueWindow* GetWindow(std::size_t slot, DialogueWindowHook hook1, DialogueWindowHook hook2,
                              DialogueWindowHook hook3);
    DialogueText* GetPart(std::size_t slot, CAbsText* text, const MessageTextStyle* style);

    // Demo A, demo B, map event.
    std::array<std::unique_ptr<DialogueWindow>, 3> windows_;
    // Demo A, demo B, map event first parts, then their second parts.
    std::array<std::unique_ptr<DialogueText>, 6> parts_;
};

}  // namespace MtA
