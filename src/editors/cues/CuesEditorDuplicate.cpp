// Duplicating a record. Temporary bodies: they do nothing until that code is written.
#include "editors/cues/CuesEditorPanel.h"

void CuesEditorPanel::DuplicateShowDialog() {}
void CuesEditorPanel::DuplicateHandler(DuplicateWindow *, int64_t, int64_t) {}
