#include "app/PreferencesWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

#include "app/AppPictures.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "core/PreferencesModule.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "support/VersionChecker.h"

namespace {
QPointer<PreferencesWindow> gPreferencesWindow;
}

PreferencesToolbar::PreferencesToolbar(QWidget *parent) : platform::Toolbar(parent)
{
    UpdateItem = new platform::ToolItem(QStringLiteral("UpdateItem"), platform::ToolItem::Style::ToggleButton);
    UpdateItem->setEnabled(true);
    UpdateItem->setCaption(QStringLiteral("Updates"));
    UpdateItem->setHelpTag(QString());
    UpdateItem->setIcon(AppPictures::Icon(QStringLiteral("Prefs_Update")));
    Append(UpdateItem);
}

PreferencesWindow::PreferencesWindow()
    : mToolbar(new PreferencesToolbar(this)), mPanel(new QStackedWidget(this)),
      mUpdatesCheckbox(new SuperCheckbox(QStringLiteral("Automatically check for:"))),
      mUpdatesTypeMenu(new SuperPopupMenu), mCheckNowButton(new SuperPushButton(QStringLiteral("Check Now")))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preferences"));
    addToolBar(mToolbar);
    setMenuBar(platform::MenuModel::Shared().BuildMenuBar(this));

    auto *page = new QWidget;
    auto *heading = new QLabel(QStringLiteral("Software Updates"), page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(20, 21, 150, 20);
    auto *text = new QLabel(QStringLiteral("Brevant Studio can automatically check for software updates when the "
                                           "application is launched.  You can choose to only update to stable "
                                           "releases or you can check for pre-release versions."),
                            page);
    text->setWordWrap(true);
    QFont small = text->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    text->setFont(small);
    text->setGeometry(44, 53, 412, 44);
    mUpdatesCheckbox->setParent(page);
    mUpdatesCheckbox->setGeometry(44, 117, 172, 20);
    mUpdatesTypeMenu->setParent(page);
    mUpdatesTypeMenu->setGeometry(218, 117, 224, 20);
    mUpdatesTypeMenu->specialSeparatorID = -1;
    mUpdatesTypeMenu->itemList = QStringLiteral("0|Release Versions (Stable)\r1|Pre-Release Versions (Beta)");
    mUpdatesTypeMenu->BuildMenu(mUpdatesTypeMenu->itemList);
    mCheckNowButton->setParent(page);
    mCheckNowButton->setGeometry(190, 179, 120, 20);
    setTabOrder(mUpdatesCheckbox, mUpdatesTypeMenu);
    setTabOrder(mUpdatesTypeMenu, mCheckNowButton);
    mPanel->addWidget(page);
    setCentralWidget(mPanel);
    setFixedSize(500, 280 + mToolbar->sizeHint().height());

    connect(mToolbar, &platform::Toolbar::Action, this, &PreferencesWindow::ToolbarObject_Action);
    connect(mUpdatesCheckbox, &SuperCheckbox::UserChanged, this, &PreferencesWindow::UpdatesCheckbox_UserChanged);
    connect(mUpdatesTypeMenu, &SuperPopupMenu::UserChanged, this, &PreferencesWindow::UpdatesTypeMenu_UserChanged);
    connect(mCheckNowButton, &SuperPushButton::Action, this, &PreferencesWindow::CheckNowButton_Action);
    platform::MenuDispatcher::Register(this, QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
}

PreferencesWindow *PreferencesWindow::Instance()
{
    if (!gPreferencesWindow) {
        gPreferencesWindow = new PreferencesWindow;
        gPreferencesWindow->show();
    }
    return gPreferencesWindow;
}

bool PreferencesWindow::Exists()
{
    return gPreferencesWindow;
}

void PreferencesWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // After the controls have opened (the menu builds its rows then).
    if (!mOpened) {
        mOpened = true;
        Event_Open();
    }
}

void PreferencesWindow::Event_Open()
{
    const auto &prefs = PreferencesModule::Preferences;
    const int64_t updateAuto = prefs ? prefs->IntegerValue(QStringLiteral("UpdateAuto"), 1) : 1;
    const int64_t updateType = prefs ? prefs->IntegerValue(QStringLiteral("UpdateType"), 0) : 0;
    mUpdatesCheckbox->SetValue(updateAuto != 0);
    // Another stored value shows no row; the check treats it as release versions.
    mUpdatesTypeMenu->SetListIndex(updateType == 0 || updateType == 1 ? int(updateType) : -1);
    mToolbar->Item(0)->setPushed(true);
}

void PreferencesWindow::ToolbarObject_Action(platform::ToolItem *item)
{
    for (int i = 0; i < mToolbar->Count(); ++i) {
        platform::ToolItem *button = mToolbar->Item(i);
        if (!button->IsButton())
            continue;
        if (button == item) {
            mPanel->setCurrentIndex(std::min(i, mPanel->count() - 1));
            button->setPushed(true);
        } else {
            button->setPushed(false);
        }
    }
}

void PreferencesWindow::UpdatesCheckbox_UserChanged()
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(QStringLiteral("UpdateAuto"), mUpdatesCheckbox->Value() ? 1 : 0);
}

void PreferencesWindow::UpdatesTypeMenu_UserChanged()
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(QStringLiteral("UpdateType"), mUpdatesTypeMenu->itemIndex());
}

void PreferencesWindow::CheckNowButton_Action()
{
    new VersionChecker(true);
}

void PreferencesWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Event_Close();
}

void PreferencesWindow::Event_Close()
{
    if (mClosed)
        return;
    mClosed = true;
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->Save(); // a failure is reported by the save at quit
}

bool PreferencesWindow::FileClose_Action()
{
    close();
    return true;
}
