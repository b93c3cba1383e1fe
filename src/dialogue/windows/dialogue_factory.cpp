/*
 * Builds the dialogue windows and text parts on demand and owns them until the factory is deleted.
 * The public getters only choose a slot; GetWindow and GetPart build the object there or return
 * the one present. The first caller's hooks, text object and style are therefore the ones a slot
 * keeps. Returned pointers are borrowed and end with DestroyInstance.
 */
#include "dialogue/windows/dialogue_factory.h"

#include <new>

#include "data/heap_singleton.h"

namespace MtA {
namespace {

}  // namespace

DialogueFactory* DialogueFactory::Instance() { return HeapSingleton<DialogueFactory>::Get(); }

// Each text part's destructor also destroys the text-object factory and the name-replacement
// table, so this teardown reaches beyond the factory's own objects.
void DialogueFactory::DestroyInstance() { HeapSingleton<DialogueFactory>::Destroy(); }

DialogueWindow* DialogueFactory::GetWindow(std::size_t slot, DialogueWindowHook hook1, DialogueWindowHook hook2,
                                           DialogueWindowHook hook3) {
    // A reference, so that reset fills the array's own slot. The index is not checked and must be
    // 0 to 2.
    std::unique_ptr<DialogueWindow>& window = windows_[slot];
    if (window == nullptr) {
        // A failed allocation gives null instead of throwing. The slot then stays empty, the
        // caller gets null and the next request tries again.
        window.reset(new (std::nothrow) DialogueWindow());
        if (window != nullptr) window->Build(hook1, hook2, hook3);
    }
    return window.get();
}

DialogueText* DialogueFactory::GetPart(std::size_t slot, CAbsText* text, const MessageTextStyle* style) {
    // The index is not checked here either and must be 0 to 5.
    std::unique_ptr<DialogueText>& part = parts_[slot];
    if (part == nullptr) {
        part.reset(new (std::nothrow) DialogueText());
        if (part != nullptr) part->Build(text, style);
    }
    return part.get();
}

DialogueWindow* DialogueFactory::GetDemoAWindow(DialogueWindowHook hook1, DialogueWindowHook hook2,
                                                DialogueWindowHook hook3) {
    return GetWindow(0, hook1, hook2, hook3);
}

DialogueWindow* DialogueFactory::GetDemoBWindow(DialogueWindowHook hook1, DialogueWindowHook hook2,
                                                DialogueWindowHook hook3) {
    return GetWindow(1, hook1, hook2, hook3);
}

DialogueWindow* DialogueFactory::GetMapWindow(DialogueWindowHook hook1, DialogueWindowHook hook2,
                                              DialogueWindowHook hook3) {
    return GetWindow(2, hook1, hook2, hook3);
}

DialogueText* DialogueFactory::GetDemoAFirstPart(CAbsText* text, const MessageTextStyle* style) {
    return GetPart(0, text, style);
}

DialogueText* DialogueFactory::GetDemoBFirstPart(CAbsText* text, const MessageTextStyle* style) {
    return GetPart(1, text, style);
}

DialogueText* DialogueFactory::GetMapFirstPart(CAbsText* text, const MessageTextStyle* style) {
    return GetPart(2, text, style);
}

DialogueText* DialogueFactory::GetDemoASecondPart(CAbsText* text, const MessageTextStyle* style) {
    // Second parts sit three slots after their first parts: demo A has 0 and 3, demo B 1 and 4,
    // the map event 2 and 5.
    return GetPart(3, text, style);
}

DialogueText* DialogueFactory::GetDemoBSecondPart(CAbsText* text, const MessageTextStyle* style) {
    return GetPart(4, text, style);
}

DialogueText* DialogueFactory::GetMapSecondPart(CAbsText* text, const MessageTextStyle* style) {
    return GetPart(5, text, style);
}

}  // namespace MtA
