// The face of the cue list page: its controls, the splitter between list and tabs, the tab buttons,
// the scroll view's height and the title and caption texts.
#include <QFont>
#include <QLabel>
#include <QResizeEvent>

#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "editors/cues/CueContentsPanel.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/MenuItem.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/WindowControls.h"

namespace {

constexpr int kCuesLayoutLTR = platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right;
constexpr int kCuesLayoutLT = platform::Anchors::Left | platform::Anchors::Top;
constexpr int kCuesLayoutRB = platform::Anchors::Right | platform::Anchors::Bottom;
constexpr int kCuesLayoutAll = kCuesLayoutLTR | platform::Anchors::Bottom;

const QString kCuesSplitterPreference = QStringLiteral("SplitterPositionCue");

void PlaceCuesControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    platform::Anchors::Lock(control, locks);
}

struct CuesTabDesign {
    const char *caption;
    int left;
    int width;
};
constexpr CuesTabDesign kCuesTabDesigns[CuesEditorPanel::kTabCount] = {
    {"General", 12, 96}, {"Contents", 107, 96}, {"Capture", 202, 96}, {"Zone Settings", 310, 132}};

} // namespace

CuesEditorPanel::TabButton::TabButton(int index, const QString &caption, QWidget *parent)
    : TabBevelButton(caption, parent), mIndex(index)
{
}

TabBevelButton *CuesEditorPanel::Tab(int index) const
{
    return mTabs.At(index);
}

void CuesEditorPanel::Layout()
{
    resize(620, 459);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

void CuesEditorPanel::CreateControls()
{
    mObjectList = new QVResourceListBox(this);
    PlaceCuesControl(mObjectList, "ObjectList", 12, 36, 596, 121, kCuesLayoutLTR);
    mObjectList->className = QStringLiteral("CueResource");
    mObjectList->resourceName = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
    mObjectList->path = QStringLiteral("cues/");
    mObjectList->SetColumnCount(6);
    mObjectList->SetColumnWidths(QStringLiteral("30,72,40%,16%,8%"));
    mObjectList->SetHasHeading(true);
    const char *headings[] = {" ", "Number", "Name", "Timing", "Link", "Extras"};
    for (int column = 0; column < 6; ++column)
        mObjectList->SetHeading(column, QString::fromLatin1(headings[column]));
    mObjectList->columnToSort = 0;
    mObjectList->hide();
    mRecords = new RecordListController(this, mObjectList,
                                        {.touched = [this] { return touched(); },
                                         .apply = [this](int row) { StoreUnasked(row); },
                                         .device = [this] { return deviceCommands(); }});
    mObjectList->SelectionWillChange = [this](int lastRow, int) { return mRecords->SelectionWillChange(lastRow); };
    connect(mObjectList, &SuperListBox::UserChanged, this, &CuesEditorPanel::ObjectList_UserChanged);
    connect(mObjectList, &QVResourceListBox::DirectoryUpdated, this, &CuesEditorPanel::ObjectList_DirectoryUpdated);
    connect(mObjectList, &QVResourceListBox::RowsPasted, this, &CuesEditorPanel::UpdateListCaption);
    connect(mObjectList, &QVResourceListBox::PasteNotStored, this, &CuesEditorPanel::ObjectList_PasteNotStored);
    connect(mObjectList, &QVResourceListBox::FailuresChanged, this, &CuesEditorPanel::UpdateListCaption);
    // Also a row selected by the page itself, as New does.
    connect(mObjectList, &platform::ListBox::Change, this, &CuesEditorPanel::EnableDeleteButton);
    mObjectList->GetCellText = [this](const std::shared_ptr<Resource> &record, int64_t column) {
        return ObjectList_GetCellText(record, column);
    };
    connect(mObjectList, &QVResourceListBox::Loading, this, &CuesEditorPanel::ObjectList_Loading);
    mObjectList->MakeNewResource = [this](int64_t id, int64_t kind) { return ObjectList_MakeNewResource(id, kind); };
    mObjectList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return ObjectList_CellTextPaint(g, row, column, x, y);
    };
    mObjectList->ValidateFilePath = [this](const QString &path) { return ObjectList_ValidateFilePath(path); };
    connect(mObjectList, &QVResourceListBox::DeleteSelectedItems, this,
            &CuesEditorPanel::ObjectList_DeleteSelectedItems);
    mObjectList->ConstructContextualMenu = [this](platform::ContextualMenu &menu, int x, int y) {
        return ObjectList_ConstructContextualMenu(menu, x, y);
    };
    mObjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        return ObjectList_ContextualMenuAction(item.tag.isValid() ? item.tag.toInt() : -1);
    };
    mObjectList->IsResourceUnsaved = [this](const std::shared_ptr<Resource> &record) {
        // The record shown with edits not applied is not read over either.
        return ObjectList_IsResourceUnsaved(record) ||
               (record && touched() && record == std::static_pointer_cast<Resource>(mCue));
    };
    // The edits of a record read before are laid over what its file holds when it is read again.
    mObjectList->IsResourceNew = [this](const std::shared_ptr<Resource> &record) {
        return ObjectList_IsResourceUnsaved(record);
    };
    mObjectList->RowGone = [this](const QVResourceListRowDataPtr &record) { RowGone(record); };
    mObjectList->ForgetNeverStored = [this](const std::shared_ptr<Resource> &record) {
        return ForgetNeverStored(record);
    };
    mObjectList->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return ObjectList_CellBackgroundPaint(g, row, column);
    };
    connect(mObjectList, &SuperListBox::HoverAction, this, &CuesEditorPanel::ObjectList_HoverAction);
    connect(mObjectList, &SuperListBox::HoverContextualAction, this,
            &CuesEditorPanel::ObjectList_HoverContextualAction);

    mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
    PlaceCuesControl(mApplyButton, "ApplyButton", 528, 427, 80, 20, kCuesLayoutRB);
    mApplyButton->setDefault(true);
    mApplyButton->setEnabled(false);
    connect(mApplyButton, &platform::PushButton::Action, this, &CuesEditorPanel::ApplyButton_Action);

    mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
    PlaceCuesControl(mRevertButton, "RevertButton", 436, 427, 80, 20, kCuesLayoutRB);
    mRevertButton->setEnabled(false);
    connect(mRevertButton, &platform::PushButton::Action, this, &CuesEditorPanel::RevertButton_Action);
    SetDefaultAndCancelButtons(mApplyButton, mRevertButton);
    mRecords->SetButtons(mApplyButton, mRevertButton, true);

    mScrollView = new ScrollContainer(this);
    PlaceCuesControl(mScrollView, "ScrollView", 12, 210, 596, 205, kCuesLayoutAll);
    mScrollView->contentHeight(0);
    mScrollView->scrollBarVisible(false);

    const RecordListController::Header header =
        RecordListController::MakeHeader(this, QStringLiteral("Nav_Resource_Cue"), QStringLiteral("Cue List"));
    mIconCanvas = header.icon;
    mTitleLabel = header.title;
    mLoadIndicator = header.loadIndicator;

    const RecordListController::ListButtons buttons =
        RecordListController::MakeListButtons(this, 156, platform::Anchors::Top);
    mNewButton = buttons.newButton;
    mDeleteButton = buttons.deleteButton;
    mSettingsButton = buttons.settingsButton;
    mListCaption = buttons.caption;
    connect(mDeleteButton, &SuperSpriteButton::Action, this, &CuesEditorPanel::DeleteButton_Action);
    connect(mNewButton, &SuperSpriteButton::Action, this, &CuesEditorPanel::NewButton_Action);
    mSettingsButton->BuildMenu = [this] { return SettingsButton_BuildMenu(); };
    connect(mSettingsButton, &SuperSpriteButton::MenuAction, this, &CuesEditorPanel::SettingsButton_MenuAction);

    mSplitter = RecordListController::MakeSplitter(this, 178);
    mRecords->KeepSplitterPlace(mSplitter, QStringLiteral("SplitterPositionCue"));
    connect(mSplitter, &SmartSplitter::Open, this, &CuesEditorPanel::Splitter_Open);

    for (int index = 0; index < kTabCount; ++index) {
        const CuesTabDesign &design = kCuesTabDesigns[index];
        auto *tab = new TabButton(index, QString::fromLatin1(design.caption), this);
        PlaceCuesControl(tab, "Tab", design.left, 189, design.width, 22, kCuesLayoutLT);
        tab->SetValue(false);
        connect(tab, &TabBevelButton::UserSelected, this, [this, index] { Tab_UserSelected(index); });
        mTabs.Add(index, tab);
    }
    // Hidden before the splitter first takes the tabs on, so that it never shows it again.
    ShowZoneSettingsTabForIdiom();
}

// The zone settings belong to the presets of a zone; a cue page never shows their tab, however
// often it is laid out, resized or shown again.
void CuesEditorPanel::ShowZoneSettingsTabForIdiom()
{
    TabBevelButton *tab = mTabs.At(kZoneSettingsTab);
    if (!tab)
        return;
    if (mCueIdiom)
        tab->hide();
    if (mSplitter && mSplitter->IsOpened())
        mSplitter->setAttachedControlNormallyVisible(tab, !mCueIdiom);
}

// The controls above and below the bar follow it; the button row and caption bar move without growing.
void CuesEditorPanel::Splitter_Open()
{
    mRecords->AttachSplitter(32, {mNewButton, mDeleteButton, mSettingsButton, mListCaption});
    ShowZoneSettingsTabForIdiom();
}

void CuesEditorPanel::Tab_UserSelected(int index)
{
    ShowTabPanel(index);
}

void CuesEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    Event_Resized();
}

// The bar may come no closer than 100 pixels to the bottom of the tab area.
void CuesEditorPanel::Event_Resized()
{
    if (!mSplitter || !mScrollView)
        return;
    const QRect view = platform::WindowControls::Bounds(mScrollView);
    mRecords->FollowResize(view.top() + view.height());
    ShowZoneSettingsTabForIdiom();
}

void CuesEditorPanel::PropertiesSizeChangedHandler(QWidget *propertiesPanel)
{
    if (auto *properties = qobject_cast<CuePropertiesPanel *>(propertiesPanel))
        mScrollView->contentHeight(properties->contentHeight());
}

void CuesEditorPanel::ContentSizeChangedHandler(QWidget *contentsPanel)
{
    if (auto *contents = qobject_cast<CueContentsPanel *>(contentsPanel))
        mScrollView->contentHeight(contents->contentHeight());
}

void CuesEditorPanel::UpdateListCaption()
{
    const int count = mObjectList->ListCount();
    const QString singular = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
    const QString plural = mCueIdiom ? QStringLiteral("Cues") : QStringLiteral("Presets");
    mListCaption->Text(RecordListController::CaptionText(RecordListController::CaptionText(count, singular, plural),
                                                         plural, count, mObjectList->Failures()));
}

void CuesEditorPanel::UpdatePanelTitle()
{
    QString title;
    QString icon;
    const bool named = !data.isNull() && data.isValid();
    if (mCueIdiom) {
        title = named ? QStringLiteral("Cue Stack : ") + data.toString() : QStringLiteral("Cue List");
        icon = named ? QStringLiteral("Nav_Resource_Stack") : QStringLiteral("Nav_Resource_Cue");
    } else {
        title = named ? QStringLiteral("Zone Presets : ") + data.toString() : QStringLiteral("Default Zone Presets");
        icon = QStringLiteral("Nav_Resource_Zone");
    }
    mTitleLabel->setText(title);
    mIconCanvas->SetBackdrop(platform::Pictures::Named(icon));
}
