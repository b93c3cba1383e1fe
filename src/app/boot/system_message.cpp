/*
 * Keeps one program-wide message request that each post overwrites whole; the calls that update,
 * query or close a message have fixed answers or empty bodies and do not look at it.
 */
#include "app/boot/system_message.h"

#include <cstring>

namespace {

SystemMessageRequest& CurrentRequest() {
    static SystemMessageRequest current;
    return current;
}

}  // namespace

void SystemMessageRequest::Post(const SystemMessageRequest& request) {
    SystemMessageRequest copy = request;
    if (copy.textMode == 0) {
        if (copy.textPointer != nullptr) {
            // strncpy adds no terminator when the text fills the buffer, so the last byte is set
            // by hand: a 9000-character text keeps its first 8191.
            std::strncpy(copy.text, copy.textPointer, kTextCapacity);
            copy.text[kTextCapacity - 1] = '\0';
        }
        // The kept request must not point at text that its caller may free.
        copy.textPointer = nullptr;
    }
    CurrentRequest() = copy;
}

const SystemMessageRequest& SystemMessageRequest::Current() { return CurrentRequest(); }

void SystemMessageRequest::ResetCurrent() { CurrentRequest() = SystemMessageRequest{}; }

int PostSystemMessage(const char* text, int errorFlag, uint8_t value) {
    SystemMessageRequest request;
    request.textMode = 0;
    request.kind = errorFlag == 1 ? 3 : 0;
    request.value = value;
    request.textPointer = text;
    SystemMessageRequest::Post(request);
    return 1;
}

bool UpdateSystemMessage() { return false; }
bool IsSystemMessageShown() { return false; }
int GetSystemMessageResult() { return 0; }
void CloseSystemMessage() {}
void AbortSystemMessage() {}
