#include "editors/files/DeviceFilesPanel.h"

#include <QLabel>
#include <QUrl>

#include "controls/ListControlFillerBar.h"
#include "controls/SuperSpriteButton.h"
#include "core/DebugExtensions.h"
#include "core/URLEncoding.h"
#include "device/DeviceStatus.h"
#include "panels/NamedControls.h"
#include "panels/QVFileBrowserListBox.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuItem.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace {

using platform::Anchors;

const QString kDeviceFilesRefreshTag = QStringLiteral("REFRESH");

} // namespace

DeviceFilesPanel::DeviceFilesPanel(const QString &rootFolder, const QString &title, const QString &icon,
                                   QWidget *parent)
    : QVEditorPanel(parent), mRootFolder(rootFolder)
{
    resize(620, 430);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(background);

    ObjectList = PlaceNamedControl(new QVFileBrowserListBox(this), "ObjectList", 12, 36, 596, 362,
                                   Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    ObjectList->path = rootFolder;
    ListCaption = PlaceNamedControl(new ListControlFillerBar(this), "ListCaption", 87, 397, 521, 21,
                                    Anchors::Left | Anchors::Right | Anchors::Bottom);
    NewButton = ListFootButton(this, "NewButton", "List_Add_Sprite", 12, 397);
    DeleteButton = ListFootButton(this, "DeleteButton", "List_Remove_Sprite", 37, 397);
    TitleLabel = PlaceNamedControl(new QLabel(title, this), "TitleLabel", 36, 8, 544, 20,
                                   Anchors::Left | Anchors::Top | Anchors::Right);
    QFont font = TitleLabel->font();
    font.setPixelSize(14);
    font.setBold(true);
    TitleLabel->setFont(font);
    IconCanvas = PlaceNamedControl(new platform::Canvas(this), "IconCanvas", 12, 10, 16, 16,
                                   Anchors::Left | Anchors::Top);
    IconCanvas->SetBackdrop(platform::Pictures::Named(icon));
    SettingsButton = ListFootButton(this, "SettingsButton", "List_Settings_Sprite", 62, 397);

    connect(ObjectList, qOverload<const QString &>(&QVFileBrowserListBox::UpdateListCaption), this,
            &DeviceFilesPanel::UpdateListCaption);
    connect(NewButton, &SuperSpriteButton::Action, this, [this] { ObjectList->DoNew(); });
    connect(DeleteButton, &SuperSpriteButton::Action, this, [this] { ObjectList->DoDelete(); });
    SettingsButton->BuildMenu = []() -> std::optional<platform::MenuItem> { return SettingsButton_BuildMenu(); };
    connect(SettingsButton, &SuperSpriteButton::MenuAction, this, &DeviceFilesPanel::SettingsButton_MenuAction);
    hide();
}

void DeviceFilesPanel::Event_PanelDidBecomeActive()
{
    ObjectList->DeleteAllRows();
    ObjectList->RefreshListing(ObjectList->path, -1);
    UpdateListCaption(QString());
}

void DeviceFilesPanel::UpdateListCaption(const QString &message)
{
    ListCaption->Text(message.isEmpty() ? QStringLiteral("no selection") : message);
    DeleteButton->setEnabled(ObjectList->selectedRow() >= 0);
}

platform::MenuItem DeviceFilesPanel::SettingsButton_BuildMenu()
{
    platform::MenuItem menu(QString(), QStringLiteral("Extras"));
    menu.children.append(platform::MenuItem(kDeviceFilesRefreshTag, QStringLiteral("Refresh")));
    return menu;
}

// The rows stay while the folder is listed again; the list drops those that did not come back.
void DeviceFilesPanel::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    if (item.name == kDeviceFilesRefreshTag)
        ObjectList->RefreshListing(ObjectList->path, -1);
}

SoundsEditorPanel::SoundsEditorPanel(QWidget *parent)
    : DeviceFilesPanel(QStringLiteral("audio/"), QStringLiteral("Sound Files"), QStringLiteral("Nav_Resource_Sound"),
                       parent)
{
    setObjectName(QStringLiteral("SoundsEditorPanel"));
}

WebEditorPanel::WebEditorPanel(QWidget *parent)
    : DeviceFilesPanel(QStringLiteral("web/"), QStringLiteral("Web Assets"), QStringLiteral("Nav_Resource_Web"), parent)
{
    setObjectName(QStringLiteral("WebEditorPanel"));
    ObjectList->ConstructContextualMenu = [this](platform::ContextualMenu &menu, int, int) {
        menu.Append(QStringLiteral("Open in Browser"), kOpenInBrowserTag, MenuEnableOpenInBrowser());
        return true;
    };
    ObjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        if (!item.tag.isValid() || item.tag.toInt() != kOpenInBrowserTag)
            return false;
        DeviceStatus *device = deviceStatus();
        const QString address = device ? device->Address() : QString();
        if (address.isEmpty()) {
            DebugExtensions::Log(QStringLiteral("Trying to open web file of offline show"));
            platform::Ui::Current().Beep();
            return true;
        }
        for (int row = 0; row < ObjectList->ListCount(); ++row) {
            if (!ObjectList->Selected(row))
                continue;
            if (const QVFileBrowserListBox::RowData record = ObjectList->rowData(row))
                platform::Ui::Current().OpenUrl(QUrl::fromEncoded(BrowserUrl(address, record->path).toLatin1()), this);
        }
        return true;
    };
}

bool WebEditorPanel::MenuEnableOpenInBrowser() const
{
    return ObjectList->selectedRow() >= 0;
}

QString WebEditorPanel::BrowserUrl(const QString &deviceAddress, const QString &rowPath)
{
    // The part below "web", with its leading "/", each name escaped as the card's requests escape it:
    // a letter up to U+00FF in one escape of its code, so the browser asks for the file that is there.
    const QStringList segments = rowPath.mid(3).split(QLatin1Char('/'));
    QStringList encoded;
    for (const QString &segment : segments)
        encoded << URLEncoding::URLEncodePath(segment);
    return QStringLiteral("http://") + deviceAddress + encoded.join(QLatin1Char('/'));
}
