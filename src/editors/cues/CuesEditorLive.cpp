// Live state of the stack or zone. Temporary bodies: they do nothing until that code is written.
#include "editors/cues/CuesEditorPanel.h"

void CuesEditorPanel::StartPolling() {}
void CuesEditorPanel::StopPolling() {}
void CuesEditorPanel::RefreshTimerHandler() {}
void CuesEditorPanel::HTTP_ReceiveResponse(const QByteArray &, qint64, const QVariant &, qint64) {}
void CuesEditorPanel::RefreshCueStackInfo() {}
void CuesEditorPanel::SystemStatusChanged(Brevant::SystemStatus, bool) {}
void CuesEditorPanel::ShowLiveColumn(bool) {}
bool CuesEditorPanel::mLiveColumnVisible() const
{
    return true;
}
void CuesEditorPanel::DoPlayCueInRow(int, int) {}
void CuesEditorPanel::DoPlayPresetInRow(int, int) {}
