/*
 * Shows a label in place of an editor and records what it is told, warning flags and zones to
 * reload, for its getters to report. Activation refreshes the label and registers for warnings
 * where asked; becoming inactive undoes the registration.
 */
#include "panels/PlaceholderEditorPanel.h"

#include <QLabel>
#include <QPainter>

#include "panels/PageHost.h"
#include "platform/Anchors.h"

PlaceholderEditorPanel::PlaceholderEditorPanel(const QString &itemName, const QString &className, bool keptWhenLeft,
                                               bool watchesWarnings, QWidget *parent)
    : QVEditorPanel(parent), mItemName(itemName), mClassName(className), mKeptWhenLeft(keptWhenLeft),
      mWatchesWarnings(watchesWarnings), mLabel(new QLabel(this))
{
    setObjectName(className);
    resize(620, 430);
    mLabel->setGeometry(20, 20, 580, 60);
    mLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mLabel->setWordWrap(true);
    platform::Anchors::Lock(mLabel, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
    // No data has been handed over yet, so the label starts with the names alone.
    UpdateText();
}

void PlaceholderEditorPanel::UpdateText()
{
    QString text = mItemName;
    // Only a non-empty string is shown: item "Macros" with data "Lobby" reads "Macros: Lobby".
    if (data.typeId() == QMetaType::QString && !data.toString().isEmpty())
        text += QStringLiteral(": ") + data.toString();
    text += QStringLiteral("\n") + mClassName + QStringLiteral(" is not available in this version.");
    mLabel->setText(text);
}

void PlaceholderEditorPanel::WarningsChanged(uint32_t flags)
{
    mWarningFlags = flags;
    ++mWarningsTold;
}

void PlaceholderEditorPanel::MarkZoneDirty(const QString &zoneName)
{
    mMarkedZones.append(zoneName);
}

void PlaceholderEditorPanel::Event_PanelDidBecomeActive()
{
    UpdateText();
    // A panel can be activated again without having become inactive; the flag keeps it from
    // registering twice.
    if (mWatchesWarnings && !mRegistered && editorWindow()) {
        mRegistered = true;
        editorWindow()->WarningsChangedObserverAdd(this);
    }
}

void PlaceholderEditorPanel::Event_PanelWillBecomeInactive()
{
    if (mRegistered && editorWindow())
        editorWindow()->WarningsChangedObserverRemove(this);
    // Cleared even when the window has gone, so that the next activation can register with a new
    // one.
    mRegistered = false;
}

void PlaceholderEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(240, 240, 240));
}
