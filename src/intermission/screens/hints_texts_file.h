// The hint titles of the current language, read from its stage-data pack whenever the language's data is loaded.
#pragma once

// Every title back to the placeholder and the former texts freed; then the titles of the current language's texts
// entry. Without such an entry (or when it cannot be read) the titles keep the placeholder.
void LoadHintTexts();
