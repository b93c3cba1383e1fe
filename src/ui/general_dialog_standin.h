// Test control of the general-dialog stand-in.
#pragma once

namespace standin {

// The answer the stand-in dialog gives from the next run on (1 at start: "no", the default cursor of questions).
void SetGeneralDialogAnswer(int answer);

}  // namespace standin
