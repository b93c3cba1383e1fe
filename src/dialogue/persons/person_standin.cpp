// Stand-in of the persons: no person is ever made, so every request answers none; the last request is noted.
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_standin.h"

namespace {
standin::PersonRequest g_lastPersonRequest;

vela::mt::Person* NotePersonRequest(char kind, int32_t place, bool create) {
    g_lastPersonRequest = {kind, place, create};
    return nullptr;
}
}  // namespace

namespace MtA {
vela::mt::Person* PersonMapEv::GetOrCreate(int32_t place) { return NotePersonRequest('M', place, true); }
vela::mt::Person* PersonMapEv::Get(int32_t place) { return NotePersonRequest('M', place, false); }
vela::mt::Person* PersonSDemo::GetOrCreate(int32_t place) { return NotePersonRequest('S', place, true); }
vela::mt::Person* PersonSDemo::Get(int32_t place) { return NotePersonRequest('S', place, false); }
}  // namespace MtA

namespace standin {
PersonRequest LastPersonRequest() { return g_lastPersonRequest; }
void ResetPersonRequests() { g_lastPersonRequest = {}; }
}  // namespace standin
