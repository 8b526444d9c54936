// New and deleted records. Temporary bodies: they do nothing until that code is written.
#include "editors/cues/CuesEditorPanel.h"

void CuesEditorPanel::DoNewCue() {}
void CuesEditorPanel::DeleteSelectedCue() {}
