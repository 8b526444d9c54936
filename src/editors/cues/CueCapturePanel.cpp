#include "editors/cues/CueCapturePanel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <limits>

#include "controls/BarGraph.h"
#include "controls/CenteredControlHelper.h"
#include "controls/LCDView.h"
#include "controls/Labels.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "core/BrevantUIHelpers.h"
#include "device/DeviceCommands.h"
#include "device/QVShowConfig.h"
#include "editors/cues/CueCapturePictures.h"
#include "editors/cues/CueVariant.h"
#include "model/CueResource.h"
#include "model/LibConfig.h"
#include "panels/DeviceCommand.h"
#include "panels/PageHost.h"
#include "platform/Anchors.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/TabPanel.h"
#include "platform/WindowControls.h"
#include "platform/WindowExtensions.h"

namespace {
using platform::Anchors;

constexpr int kCaptureSnapshotPage = 0;
constexpr int kCaptureStreamPage = 1;
// The first tab index of the source and snapshot controls, which a preset panel moves up.
constexpr int kCaptureSourceGroup = 100;
const QColor kCaptureBackground(0xF0, 0xF0, 0xF0);
const QColor kCaptureWarningColour(0xCD, 0x6A, 0x06);

template <typename Control>
Control *CaptureNamed(Control *control, const QString &name, int tabIndex)
{
    control->setObjectName(name);
    WindowExtensions::SetTabIndex(control, tabIndex);
    return control;
}
} // namespace

CueCapturePanel::CueCapturePanel(bool cueIdiom, const DeviceLink &device, const QString &stackName,
                                 HostFace<CommandLine> commandLine, HostFace<ShowConfiguration> configuration,
                                 QWidget *parent, Periods periods)
    : QWidget(parent), mCueIdiom(cueIdiom), mCommandLine(std::move(commandLine)),
      mConfiguration(std::move(configuration)), mPeriods(periods)
{
    CueCapturePictures::Register();
    platform::WindowControls::MarkAsContainer(this);
    resize(kDesignWidth, kDesignHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kCaptureBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    Anchors::Lock(this, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    BuildControls();
    Construct(device, stackName);
    // The list embeds the panel as soon as it is built; opening at once gives it the final layout
    // (a preset panel without its Stream page) before the list first reads it.
    Event_Open();
}

CueCapturePanel::~CueCapturePanel()
{
    if (!mClosed)
        Event_Close();
}

void CueCapturePanel::BuildControls()
{
    mPanel = CaptureNamed(new platform::TabPanel(this), QStringLiteral("Panel"), 0);
    mPanel->setGeometry(8, 0, 434, 255);
    Anchors::Lock(mPanel, Anchors::Left | Anchors::Right | Anchors::Top);
    mPanel->AddPage(QStringLiteral("Snapshot"));
    mPanel->AddPage(QStringLiteral("Stream"));
    mPanel->SetValue(kCaptureSnapshotPage);

    mOfflineLabel = MakeLabel(nullptr, QStringLiteral("Capture is only available to active shows."),
                              {.name = QStringLiteral("OfflineLabel")});
    mOfflineLabel->setParent(this);
    WindowExtensions::SetTabIndex(mOfflineLabel, 4);
    mOfflineLabel->setGeometry(0, 98, 454, 20);
    mOfflineLabel->setAlignment(Qt::AlignCenter);
    Anchors::Lock(mOfflineLabel, Anchors::Left | Anchors::Right | Anchors::Top);
    mOfflineLabel->hide();

    mSaveWarningLabel = MakeLabel(nullptr, QStringLiteral("You must save changes before capturing."),
                                  {.name = QStringLiteral("SaveWarningLabel"), .bold = true});
    mSaveWarningLabel->setParent(this);
    WindowExtensions::SetTabIndex(mSaveWarningLabel, 5);
    mSaveWarningLabel->setGeometry(20, 267, 407, 20);
    mSaveWarningLabel->setAlignment(Qt::AlignCenter);
    QPalette warning = mSaveWarningLabel->palette();
    warning.setColor(QPalette::WindowText, kCaptureWarningColour);
    mSaveWarningLabel->setPalette(warning);
    Anchors::Lock(mSaveWarningLabel, Anchors::Left | Anchors::Right | Anchors::Top);
    mSaveWarningLabel->hide();

    BuildSnapshotPage();
    BuildStreamPage();
    connect(mPanel, &platform::TabPanel::Change, this, &CueCapturePanel::Panel_Change);
}

void CueCapturePanel::BuildSnapshotPage()
{
    const auto place = [this](QWidget *control, int x, int y, int w, int h) {
        mPanel->Place(control, kCaptureSnapshotPage, QRect(x, y, w, h));
    };
    mChannelsLabel = CaptureNamed(MakeLabel(nullptr, QStringLiteral("Capture:"), {.bold = true}),
                                  QStringLiteral("ChannelsLabel"), 1);
    place(mChannelsLabel, 60, 46, 64, 20);
    mChannelsPopup = CaptureNamed(new SuperPopupMenu, QStringLiteral("ChannelsPopup"), 2);
    mChannelsPopup->itemList = QStringLiteral("0|All Channels\r3|Active Channels\r1|Selected Channels\r"
                                              "2|Existing Cue Channels\r4|No Channels\r-\r"
                                              "5|Merge Active Channels\r6|Merge Selected Channels");
    mChannelsPopup->BuildMenu(mChannelsPopup->itemList);
    place(mChannelsPopup, 136, 47, 208, 20);
    mChannelsCaption = CaptureNamed(
        MakeLabel(nullptr, QStringLiteral("Only the currently selected channels will be captured"), {.pixelSize = 11}),
        QStringLiteral("ChannelsCaption"), 3);
    mChannelsCaption->setWordWrap(true);
    mChannelsCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(mChannelsCaption, 136, 73, 254, 32);

    mSourceLabel =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("Source:"), {.bold = true}), QStringLiteral("SourceLabel"), 101);
    place(mSourceLabel, 60, 119, 64, 20);
    mSourcePopup = CaptureNamed(new SuperPopupMenu, QStringLiteral("SourcePopup"), 102);
    place(mSourcePopup, 136, 120, 208, 20);
    mSourceCaption =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("The Brevant's output will be captured"), {.pixelSize = 11}),
                     QStringLiteral("SourceCaption"), 103);
    mSourceCaption->setWordWrap(true);
    mSourceCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(mSourceCaption, 136, 150, 254, 32);

    mSnapshotButton = CaptureNamed(new platform::BevelButton(QStringLiteral(" Capture Snapshot")),
                                   QStringLiteral("SnapshotButton"), 104);
    mSnapshotButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mSnapshotButton->setFocusPolicy(Qt::StrongFocus);
    CueCapturePictures::SetButtonPicture(mSnapshotButton, QStringLiteral("Stream_Record"));
    place(mSnapshotButton, 141, 194, 168, 44);
    mSnapshotSuccessIcon = CaptureNamed(new platform::Canvas, QStringLiteral("SnapshotSuccessIcon"), 105);
    mSnapshotSuccessIcon->SetBackdrop(platform::Pictures::Named(QStringLiteral("Check_24")));
    place(mSnapshotSuccessIcon, 320, 203, 24, 24);
    mSnapshotSuccessIcon->hide();
    mSnapshotProgress = CaptureNamed(new platform::ProgressWheel, QStringLiteral("SnapshotProgress"), 106);
    place(mSnapshotProgress, 325, 208, 16, 16);
    mSnapshotProgress->hide();
    mSnapshotSuccessLabel =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("Captured")), QStringLiteral("SnapshotSuccessLabel"), 107);
    place(mSnapshotSuccessLabel, 351, 205, 64, 20);
    mSnapshotSuccessLabel->hide();

    connect(mSourcePopup, &SuperPopupMenu::Change, this, &CueCapturePanel::SourcePopup_Change);
    connect(mSourcePopup, &SuperPopupMenu::UserChanged, this, &CueCapturePanel::SourcePopup_UserChanged);
    connect(mChannelsPopup, &SuperPopupMenu::Change, this, &CueCapturePanel::ChannelsPopup_Change);
    connect(mSnapshotButton, &platform::BevelButton::Action, this, &CueCapturePanel::SnapshotButton_Action);
}

void CueCapturePanel::BuildStreamPage()
{
    const auto place = [this](QWidget *control, int x, int y, int w, int h) {
        mPanel->Place(control, kCaptureStreamPage, QRect(x, y, w, h));
    };
    mTriggerChannelField = CaptureNamed(new SuperTextField, QStringLiteral("TriggerChannelField"), 0);
    mTriggerChannelField->setPlaceholderText(QStringLiteral("None"));
    // A channel number and nothing else: the field's text goes into the command line.
    mTriggerChannelField->allowNumbersOnly = true;
    place(mTriggerChannelField, 212, 195, 72, 22);
    mRecordLengthField = CaptureNamed(new SuperTextField, QStringLiteral("RecordLengthField"), 1);
    mRecordLengthField->setPlaceholderText(QStringLiteral("Unlimited"));
    mRecordLengthField->allowNumbersOnly = true;
    mRecordLengthField->allowDecimals = true;
    place(mRecordLengthField, 212, 163, 72, 22);
    mRecordLengthLabel = CaptureNamed(MakeLabel(nullptr, QStringLiteral("Record Length:"), {.bold = true}),
                                      QStringLiteral("RecordLengthLabel"), 2);
    place(mRecordLengthLabel, 92, 164, 108, 20);
    mTriggerChannelLabel = CaptureNamed(MakeLabel(nullptr, QStringLiteral("Trigger Channel:"), {.bold = true}),
                                        QStringLiteral("TriggerChannelLabel"), 3);
    place(mTriggerChannelLabel, 92, 196, 108, 20);
    mLCDDisplay = CaptureNamed(new LCDView, QStringLiteral("LCDDisplay"), 4);
    mLCDDisplay->size = 3;
    mLCDDisplay->backlight(255);
    mLCDDisplay->backlightColor = QColor(0xF2, 0xFA, 0xFF);
    place(mLCDDisplay, 60, 78, 217, 44);
    mAdvancedLabel =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("Advanced Options:")), QStringLiteral("AdvancedLabel"), 5);
    place(mAdvancedLabel, 60, 136, 128, 20);
    mRecordButton = CaptureNamed(new platform::BevelButton(QStringLiteral(" Record")), QStringLiteral("RecordButton"), 6);
    mRecordButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mRecordButton->setFocusPolicy(Qt::StrongFocus);
    CueCapturePictures::SetButtonPicture(mRecordButton, QStringLiteral("Stream_Record"));
    place(mRecordButton, 289, 78, 101, 44);
    mStatusLabel =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("Status:"), {.bold = true}), QStringLiteral("StatusLabel"), 7);
    place(mStatusLabel, 60, 46, 52, 20);
    mStatusCaption =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("Ready to Record")), QStringLiteral("StatusCaption"), 8);
    place(mStatusCaption, 124, 46, 420, 20);
    mRecordLengthLabel2 =
        CaptureNamed(MakeLabel(nullptr, QStringLiteral("seconds")), QStringLiteral("RecordLengthLabel2"), 9);
    place(mRecordLengthLabel2, 296, 164, 64, 20);
    mRecordTimeGraph = CaptureNamed(new BarGraph, QStringLiteral("RecordTimeGraph"), 10);
    mRecordTimeGraph->SetBarColor(QColor(0xE5, 0x01, 0x1C));
    mRecordTimeGraph->border = 1;
    // One colour at every length: the bar shows progress, not a level to warn about.
    mRecordTimeGraph->levelGreen = std::numeric_limits<float>::max();
    mRecordTimeGraph->levelYellow = std::numeric_limits<float>::max();
    mRecordTimeGraph->levelRed = std::numeric_limits<float>::max();
    place(mRecordTimeGraph, 211, 49, 179, 16);
    mRecordTimeGraph->hide();

    connect(mTriggerChannelField, &platform::TextField::TextChange, this, &CueCapturePanel::TriggerChannelField_TextChange);
    connect(mRecordLengthField, &platform::TextField::TextChange, this, &CueCapturePanel::RecordLengthField_TextChange);
    connect(mRecordButton, &platform::BevelButton::Action, this, &CueCapturePanel::RecordButton_Action);
}

void CueCapturePanel::Construct(const DeviceLink &device, const QString &stackName)
{
    // Online only in the window that shows the device's running show: a tab in a window of another
    // show must not capture into the running show's cue of the same number.
    if (!device || !mCommandLine || !mCommandLine->EditsRunningShow()) {
        mPanel->hide();
        mOfflineLabel->show();
        return;
    }
    mStreamInfoTimer = std::make_unique<QTimer>();
    mStreamInfoTimer->setInterval(mPeriods.streamInfoMs);
    mStreamInfoTimer->setSingleShot(false);
    connect(mStreamInfoTimer.get(), &QTimer::timeout, this, &CueCapturePanel::StreamInfoTimerActionHandler);

    mDevice = device;
    mStackName = stackName;
    std::shared_ptr<LibConfig::Config> config;
    if (QVShowConfig *showConfig = mConfiguration ? mConfiguration->config() : nullptr)
        config = showConfig->config;
    mChannels = config ? BrevantUIHelpers::AllocatedChannels(*config) : -1;
    mPlaybacks = config ? config->GetIntValue(QStringLiteral("dmx,playbackCount"), -1) : -1;

    QStringList lines{QStringLiteral("0|DMX Input"), QStringLiteral("-")};
    for (int64_t n = 1; n <= mPlaybacks; ++n)
        lines << QString::number(n) + QStringLiteral("|Playback ") + QString::number(n);
    lines << QStringLiteral("-") << QStringLiteral("255|DMX Output");
    mSourcePopup->itemList = lines.join(QChar(13));
    mSourcePopup->BuildMenu(mSourcePopup->itemList);
}

int CueCapturePanel::contentHeight() const
{
    return mPanel->y() + mPanel->height() + 24;
}

void CueCapturePanel::Invalidate(bool)
{
    update();
}

void CueCapturePanel::Event_Open()
{
    if (mOpened)
        return;
    mOpened = true;
    // The page controls live on the tab panel's pages; each page keeps its own block centred, the
    // pages being centred in the panel.
    mCenteredSnapshot = std::make_unique<CenteredControlHelper>(mPanel->Page(kCaptureSnapshotPage)->width() / 2);
    for (QWidget *control : {static_cast<QWidget *>(mChannelsLabel), static_cast<QWidget *>(mChannelsPopup),
                             static_cast<QWidget *>(mChannelsCaption), static_cast<QWidget *>(mSourceLabel),
                             static_cast<QWidget *>(mSourcePopup), static_cast<QWidget *>(mSourceCaption),
                             static_cast<QWidget *>(mSnapshotButton), static_cast<QWidget *>(mSnapshotProgress),
                             static_cast<QWidget *>(mSnapshotSuccessIcon), static_cast<QWidget *>(mSnapshotSuccessLabel)})
        mCenteredSnapshot->Add(control);
    mCenteredStream = std::make_unique<CenteredControlHelper>(mPanel->Page(kCaptureStreamPage)->width() / 2);
    for (QWidget *control : {static_cast<QWidget *>(mStatusCaption), static_cast<QWidget *>(mStatusLabel),
                             static_cast<QWidget *>(mRecordTimeGraph), static_cast<QWidget *>(mLCDDisplay),
                             static_cast<QWidget *>(mRecordButton), static_cast<QWidget *>(mAdvancedLabel),
                             static_cast<QWidget *>(mRecordLengthLabel), static_cast<QWidget *>(mRecordLengthField),
                             static_cast<QWidget *>(mRecordLengthLabel2), static_cast<QWidget *>(mTriggerChannelLabel),
                             static_cast<QWidget *>(mTriggerChannelField)})
        mCenteredStream->Add(control);
    if (mCueIdiom)
        return;
    mPanel->RemovePage(kCaptureStreamPage);
    mCenteredStream.reset();
    mChannelsLabel->hide();
    mChannelsPopup->hide();
    mChannelsCaption->hide();
    WindowExtensions::TabGroupMoveTo(this, kCaptureSourceGroup,
                                     platform::WindowControls::Bounds(mChannelsLabel).top());
}

void CueCapturePanel::Event_Resized()
{
    if (mCenteredSnapshot)
        mCenteredSnapshot->MoveAll(mPanel->Page(kCaptureSnapshotPage));
    if (mCenteredStream && mPanel->PageCount() > kCaptureStreamPage)
        mCenteredStream->MoveAll(mPanel->Page(kCaptureStreamPage));
}

void CueCapturePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Event_Open();
}

void CueCapturePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void CueCapturePanel::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!mClosed)
        Event_Close();
}

void CueCapturePanel::Event_Close()
{
    mClosed = true;
    DoCloseWindow();
}

void CueCapturePanel::DoCloseWindow()
{
    if (mStreamInfoTimer) {
        mStreamInfoTimer->stop();
        mStreamInfoTimer.reset();
    }
    if (mRecordState != 0)
        SendRecordStop();
}

void CueCapturePanel::SendRecordStop()
{
    DeviceCommand::Send(mDevice.deviceCommands(), QStringLiteral("Record Stop"),
                        {window(), QStringLiteral("The device could not be told to stop recording."),
                         {QStringLiteral("The recording"), QStringLiteral("stopped")}});
}

void CueCapturePanel::SetButtonEnabled(platform::BevelButton *button, bool enabled)
{
    if (!button)
        return;
    button->setEnabled(enabled);
    CueCapturePictures::SetButtonPicture(button, enabled ? QStringLiteral("Stream_Record") : QStringLiteral("Stream_Disabled"));
}

void CueCapturePanel::Panel_Change()
{
    if (mPanel->isHidden())
        return;
    if (mPanel->Value() == kCaptureSnapshotPage) {
        // Showing a cue turns the page itself; CopyToFields has already stopped what it must.
        if (mRecordState != 0 && !mPopulating)
            SendRecordStop();
        if (mStreamInfoTimer)
            mStreamInfoTimer->stop();
    } else if (mPanel->Value() == kCaptureStreamPage) {
        if (mStreamInfoTimer)
            mStreamInfoTimer->start();
    }
}

void CueCapturePanel::SourcePopup_Change()
{
    UpdateSourcePopupCaption();
}

void CueCapturePanel::SourcePopup_UserChanged()
{
    if (DeviceCommands *device = mDevice.deviceCommands())
        device->SetCaptureSource(mSourcePopup->itemIndex());
}

void CueCapturePanel::ChannelsPopup_Change()
{
    UpdateChannelsPopupCaption();
}

void CueCapturePanel::TriggerChannelField_TextChange()
{
    UpdateStreamRecordingCaption();
}

void CueCapturePanel::RecordLengthField_TextChange()
{
    UpdateStreamRecordingCaption();
}

void CueCapturePanel::RecordButton_Action()
{
    DoRecordButton();
}

void CueCapturePanel::SnapshotButton_Action()
{
    DoCaptureNormalCue();
}

void CueCapturePanel::ChangeTouchedState(bool touched, bool isNew)
{
    if (!mOfflineLabel->isHidden()) {
        mSaveWarningLabel->hide();
        return;
    }
    const bool enabled = !touched && mCue;
    SetButtonEnabled(mSnapshotButton, enabled);
    SetButtonEnabled(mRecordButton, enabled);
    const QString noun = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
    mSaveWarningLabel->setText(isNew ? QStringLiteral("You must save this new ") + noun + QStringLiteral(" before capturing")
                                     : QStringLiteral("You must apply changes to this ") + noun +
                                           QStringLiteral(" before capturing"));
    mSaveWarningLabel->setVisible(touched);
}

void CueCapturePanel::ClearFields()
{
    if (mPanel->isHidden())
        return;
    if (mRecordState != 0)
        SendRecordStop();
    mCue.reset();
    mChannelsPopup->setEnabled(false);
    mChannelsPopup->itemIndex(-9999);
    mSourcePopup->setEnabled(false);
    mSourcePopup->itemIndex(-9999);
    SetButtonEnabled(mSnapshotButton, false);
    if (!mCueIdiom || !mRecordButton)
        return;
    // The fields first: emptying them rewrites the status line, which must end as "No Cue".
    mRecordLengthField->setEnabled(false);
    mRecordLengthField->SetText({});
    mTriggerChannelField->setEnabled(false);
    mTriggerChannelField->SetText({});
    mStatusCaption->setText(QStringLiteral("No Cue"));
    mRecordButton->setText(QStringLiteral(" Record"));
    SetButtonEnabled(mRecordButton, false);
    mLCDDisplay->text(QStringLiteral("--:--:--.--"));
    mLCDDisplay->backlightColor = QColor(0xEB, 0xEB, 0xEB);
    mLCDDisplay->update();
    mRecordTimeGraph->hide();
}

void CueCapturePanel::CopyFromFields(const QVariant &)
{
}

void CueCapturePanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (mPanel->isHidden())
        return;
    const std::shared_ptr<CueResource> given = CueVariant::CueOf(data);
    if (!refresh)
        mCue = given;
    if (!given) {
        ClearFields();
        return;
    }
    mWaitForCueUpdate = false;
    if (mRecordState != 0 && mRecordState != 3)
        SendRecordStop();
    PopulateUIWithData(mCue);
}

void CueCapturePanel::FocusPanel()
{
}

void CueCapturePanel::HandlePanelSuspended()
{
    if (mRecordState != 0)
        SendRecordStop();
}
