#include "core/JsonDictionary.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "platform/RuntimeException.h"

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
    static_cast<LayoutInspector::LayoutInspector *>(InspectorPanel)->BuildInspector(items);
    ChangeDisplayMode(Inspector);
}
