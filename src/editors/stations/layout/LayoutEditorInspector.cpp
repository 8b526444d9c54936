// TEMPORARY until the sheet lands
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "editors/stations/layout/LayoutEditorPanel.h"
#include "platform/RuntimeException.h"

QWidget *LayoutEditorPanel::MakeInspector()
{
    return new QWidget(this);
}

void LayoutEditorPanel::RebuildInspector(const QString &data)
{
    const QJsonObject message = QJsonDocument::fromJson(data.toUtf8()).object();
    const QJsonValue properties = message.value(QStringLiteral("properties"));
    if (!properties.isArray())
        throw platform::RuntimeException(0, QStringLiteral("The page editor's \"properties\" is no list."));
    ChangeDisplayMode(Inspector);
}
