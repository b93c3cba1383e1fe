// The system-message request that event commands and the save layer post. No message is ever shown to the user:
// the request is kept as the current one, and every query whether a message is shown answers no.
#pragma once
#include <cstdint>

struct SystemMessageRequest {
    static constexpr int kTextCapacity = 8192;

    int32_t textMode = 0;  // 0: the text pointer is copied into `text`
    int32_t reserved = 0;
    int32_t kind = 0;      // 3: posted as an error, 0: a plain message
    uint8_t value = 0;
    uint8_t zero = 0;
    const char* textPointer = nullptr;
    char text[kTextCapacity] = {};

    static void Post(const SystemMessageRequest& request);
    static const SystemMessageRequest& Current();
    static void ResetCurrent();
};

int PostSystemMessage(const char* text, int errorFlag, uint8_t value);
// Whether a system message is still shown: always false, so waiting states move on in the same frame.
bool UpdateSystemMessage();
bool IsSystemMessageShown();
int GetSystemMessageResult();
void CloseSystemMessage();
void AbortSystemMessage();
