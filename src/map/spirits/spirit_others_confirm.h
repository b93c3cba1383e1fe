// The confirmation of a spirit command cast on another unit (task kind 24): opened by a spirit window in the
// others-caster layout (its parent and open parameter), it shows the command's help, the caster and the receiving
// unit and the caster's SP and cost, with an OK and a cancel button for the pointer. Confirming selects the
// receiving unit as the target of the caster's cast and executes it.
#pragma once
#include <memory>

#include "ui/dialogs/disp_dialog.h"
#include "ui/ui_task.h"

class KZT_UIT_Com_Spirit;

inline constexpr int kSpiritOthersConfirmTask = 24;

class KZT_UIT_Com_Spirit_OthersConfirm : public KZT_UITask_Wnd {
public:
    ~KZT_UIT_Com_Spirit_OthersConfirm() override;
    // `parameters` points at the spirit window (layout mode 2).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;

    // The spirit window it confirms for; null when its parent is none.
    KZT_UIT_Com_Spirit* SpiritWindow() const;

    std::unique_ptr<KZT_UIT_OkButton> button;
};
