#pragma once
#include <QVariant>
#include <functional>

class DeviceLink;
class PageHost;
class QVEditorPanel;

// The activation protocol that both panel hosts run between the panel that leaves and the one
// that comes.
namespace PanelHosting {

// Whether a host's ShowPanel has nothing to do: the current panel (or none) again with equal data.
bool IsUnchanged(const QVEditorPanel *current, const QVEditorPanel *panel, const QVariant &data);
// Asks the leaving panel: one that agrees is hidden and marked suspended; any other is told it
// becomes inactive and is closed, unless it is coming straight back (coming) or it stays when left
// (QVEditorPanel::StaysWhenLeft) and keep takes it: it is then hidden and marked suspended, so that
// showing it again resumes it with the fields it holds.
void SuspendOrClose(QVEditorPanel *leaving, const QVEditorPanel *coming,
                    const std::function<bool(QVEditorPanel *)> &keep = {});
// Fills only the links the panel lacks. Without a window, the panel shares its parent panel's.
void FillLinks(QVEditorPanel *panel, const DeviceLink &device, PageHost *window, QVEditorPanel *parentPanel);
// Resumes a suspended panel; otherwise stores data, activates it and then fills its fields.
void ResumeOrActivate(QVEditorPanel *panel, const QVariant &data);

} // namespace PanelHosting
