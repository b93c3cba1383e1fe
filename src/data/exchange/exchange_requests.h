// The data-model requests of the unit exchange: each is a change record (kind, flag bit 0, ids) carried out by the
// game manager, whose registration layer does what the kind means. Tests swap in a sender that records them.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {

struct ChangeRecord;

using ExchangeRequestSender = bool (*)(const ChangeRecord& record);
// Null restores the game manager.
void SetExchangeRequestSender(ExchangeRequestSender sender);

// A record of the kind with flag bit 0 and the ids (-1 for none) sent on; the sender's answer.
bool PostExchangeRequest(int16_t kind, int32_t pilotId, int32_t robotId, int32_t partnerPilotId = -1);
// Kind 4 {pilot, partner pilot}; false without either.
bool PostKind4Request(int32_t pilotId, int32_t partnerPilotId);
// Unless `skipDetach`: kind 12 {pilot} for every listed pilot (-1 skipped; at least one must go), then kind 11
// {pilot, robot} for each. False for an empty list, robot -1, any refusal or nothing posted.
bool PostPartnerRequests(std::span<const int32_t> pilotIds, int32_t robotId, bool skipDetach = false);

}  // namespace vela::mt
