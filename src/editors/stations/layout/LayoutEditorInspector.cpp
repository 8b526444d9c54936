#include "base/RuntimeException.h"
#include "core/JsonDictionary.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

QWidget *LayoutEditorPanel::MakeInspector()
{
    auto *sheet = new LayoutInspector::LayoutInspector(this);
    connect(sheet, &LayoutInspector::LayoutInspector::ValueChanged, this,
            &LayoutEditorPanel::HandleInspectorValueChanged);
    connect(sheet, &LayoutInspector::LayoutInspector::LinkToButton, this,
            [this](int64_t buttonID) { emit LinkToButton(buttonID); });
    return sheet;
}

void LayoutEditorPanel::RebuildInspector(const QString &data)
{
    // Read again in the page editor's own key order, with its integers exact.
    const core::Json::ReadResult read = core::Json::Read(data.toUtf8());
    const core::JsonDictionaryRef message = read.ok ? core::Json::Dictionary(read.value) : nullptr;
    if (!message)
        throw platform::RuntimeException(0, QStringLiteral("The page editor's selection could not be read."));
    const QVariant properties = message->value(QStringLiteral("properties"));
    if (properties.typeId() != QMetaType::QVariantList)
        throw platform::RuntimeException(0, QStringLiteral("The page editor's \"properties\" is no list."));
    const QVariantList items = properties.toList();
    for (const QVariant &item : items)
        if (!core::Json::Dictionary(item))
            throw platform::RuntimeException(0, QStringLiteral("A property of the page editor's selection is no object."));
    auto *sheet = static_cast<LayoutInspector::LayoutInspector *>(InspectorPanel);
    sheet->BuildInspector(items);
    ChangeDisplayMode(Inspector);
    // A layout file with values of the wrong kind is told once per page; the sheet shows the rest.
    if (sheet->wrongValues().isEmpty() || mToldWrongValues)
        return;
    mToldWrongValues = true;
    const QString names = sheet->wrongValues().join(QStringLiteral(", "));
    const QString page = QStringLiteral("%1.%2").arg(mStation).arg(mPage);
    // Asked from the event loop: this runs inside a socket's read.
    platform::MessageDialog dialog;
    dialog.message = QStringLiteral("Some values in the layout of page %1 are of the wrong kind.").arg(page);
    dialog.explanation = QStringLiteral("%1: shown as empty or as the default. The layout file keeps them as they "
                                        "are unless you edit them.")
                             .arg(names);
    DeferredNotice::Ask(this, dialog, window());
}
