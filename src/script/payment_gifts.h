// The stage's payment as the event scripts start it: the application core computes the rewards, shows them in
// dialogs one group at a time and adds the money when the last dialog has closed.
#pragma once

// Builds the rewards; true when dialogs are to be shown and the caller waits, polling PaymentGiftStep each frame.
// With wait false (or nothing to show) everything is added at once.
bool StartPaymentGifts(bool wait);
// One frame of the dialogs; false when finished.
bool PaymentGiftStep();
