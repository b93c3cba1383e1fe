/*
 * Builds change records and passes them one at a time to a replaceable sender. The pilot and
 * partner functions check their ids and then go through PostExchangeRequest, so a replaced sender
 * sees every request made here.
 */
#include "data/exchange/exchange_requests.h"

#include "data/game_manager.h"
#include "data/roster/change_record.h"

namespace vela::mt {

namespace {

bool SendExchangeToGameManager(const ChangeRecord& record) { return GameManager::Instance().AddUnit(record); }

ExchangeRequestSender g_exchangeSender = SendExchangeToGameManager;

}  // namespace

void SetExchangeRequestSender(ExchangeRequestSender sender) {
    g_exchangeSender = sender != nullptr ? sender : SendExchangeToGameManager;
}

bool PostExchangeRequest(int16_t kind, int32_t pilotId, int32_t robotId, int32_t partnerPilotId) {
    ChangeRecord record;
    // Initialised first, so that the fields not set below have defined values and the flag bit is
    // added to a known word.
    InitChangeRecord(record);
    record.kind = kind;
    record.flags |= 1;
    record.pilotId = pilotId;
    record.robotId = robotId;
    record.secondPilotId = partnerPilotId;
    return g_exchangeSender(record);
}

bool PostKind4Request(int32_t pilotId, int32_t partnerPilotId) {
    if (pilotId == -1 || partnerPilotId == -1) return false;
    return PostExchangeRequest(4, pilotId, -1, partnerPilotId);
}

bool PostPartnerRequests(std::span<const int32_t> pilotIds, int32_t robotId, bool skipDetach) {
    if (pilotIds.empty() || robotId == -1) return false;
    // All kind 12 requests go out before the first kind 11. Pilots {P, -1, Q} with robot R give 12
    // P, 12 Q, 11 P R, 11 Q R. A refusal ends the run at once, and requests already sent are not
    // taken back here.
    if (!skipDetach) {
        bool posted = false;
        for (int32_t pilotId : pilotIds) {
            if (pilotId == -1) continue;
            if (!PostExchangeRequest(12, pilotId, -1)) return false;
            posted = true;
        }
        if (!posted) return false;
    }
    bool posted = false;
    for (int32_t pilotId : pilotIds) {
        if (pilotId == -1) continue;
        if (!PostExchangeRequest(11, pilotId, robotId)) return false;
        posted = true;
    }
    return posted;
}

}  // namespace vela::mt
