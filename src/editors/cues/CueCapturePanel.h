#pragma once
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

#include <QLabel>

#include "controls/BarGraph.h"
#include "controls/LCDView.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "panels/DeviceLink.h"
#include "panels/PageHost.h"
#include "panels/ResourceViewDelegate.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/ProgressWheel.h"
#include "platform/TabPanel.h"

class CenteredControlHelper;
class CueResource;

// The Capture tab's timer periods; tests shorten them.
struct CueCapturePeriods {
    int streamInfoMs = 250;
    int successMs = 3000;
};

// The Capture tab of the cue list: has the device take live levels into the cue or preset shown
// ("Snapshot") or record a DMX stream into the cue ("Stream"), and polls and shows the recording
// state. It works only in the window that shows the show running on the device.
class CueCapturePanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 454;
    static constexpr int kDesignHeight = 301;

    // The device's "rs" reply: 16 bytes, little-endian; a short reply reads as zeros past its end.
    struct RecordStreamInfo {
        static constexpr qsizetype kSize = 16;
        static constexpr qsizetype kSignature = 0;
        static constexpr qsizetype kVersion = 2;
        static constexpr qsizetype kRecordedTime = 4;
        static constexpr qsizetype kState = 12;
        static constexpr uint16_t kSignatureQV = 0x5651; // "QV" read little-endian
        static constexpr int16_t kCurrentVersion = 1;

        uint16_t signature = 0;
        int16_t version = 0;
        uint32_t recordedTime = 0; // 1/40 s
        uint8_t state = 0;

        static RecordStreamInfo FromBytes(const QByteArray &bytes);
        // A ready record of the current layout carrying recordedTime.
        static RecordStreamInfo Ready(uint32_t recordedTime);
    };

    using Periods = CueCapturePeriods;

    // commandLine and configuration are those of the window the panel sits in: the panel is online
    // only while that window edits the show running on device, whose playbacks it offers.
    CueCapturePanel(bool cueIdiom, const DeviceLink &device, const QString &stackName,
                    HostFace<CommandLine> commandLine, HostFace<ShowConfiguration> configuration,
                    QWidget *parent = nullptr, Periods periods = {});
    ~CueCapturePanel() override;

    // Top of the tab panel + its height + 24.
    int contentHeight() const;

    int64_t mChannels = -1;
    int64_t mPlaybacks = -1;
    std::shared_ptr<CueResource> mCue;
    bool mCueIdiom = false;
    DeviceLink mDevice;
    // The window the panel sits in, while the panel is online.
    HostFace<CommandLine> mCommandLine;
    HostFace<ShowConfiguration> mConfiguration;
    int64_t mRecordState = 0;
    QString mStackName;
    std::unique_ptr<QTimer> mStreamInfoTimer;
    std::unique_ptr<QTimer> mSuccessTimer;
    bool mWaitForCueUpdate = false;

    // Controls; the Stream page's read as none on a preset panel, which has no such page.
    QLabel *OfflineLabel() const { return mOfflineLabel; }
    platform::TabPanel *Panel() const { return mPanel; }
    SuperPopupMenu *SourcePopup() const { return mSourcePopup; }
    SuperPopupMenu *ChannelsPopup() const { return mChannelsPopup; }
    QLabel *ChannelsLabel() const { return mChannelsLabel; }
    QLabel *SourceLabel() const { return mSourceLabel; }
    SuperTextField *TriggerChannelField() const { return mTriggerChannelField; }
    SuperTextField *RecordLengthField() const { return mRecordLengthField; }
    QLabel *RecordLengthLabel() const { return mRecordLengthLabel; }
    QLabel *TriggerChannelLabel() const { return mTriggerChannelLabel; }
    LCDView *LCDDisplay() const { return mLCDDisplay; }
    QLabel *AdvancedLabel() const { return mAdvancedLabel; }
    platform::BevelButton *RecordButton() const { return mRecordButton; }
    QLabel *StatusLabel() const { return mStatusLabel; }
    QLabel *StatusCaption() const { return mStatusCaption; }
    QLabel *RecordLengthLabel2() const { return mRecordLengthLabel2; }
    QLabel *ChannelsCaption() const { return mChannelsCaption; }
    QLabel *SourceCaption() const { return mSourceCaption; }
    platform::ProgressWheel *SnapshotProgress() const { return mSnapshotProgress; }
    platform::BevelButton *SnapshotButton() const { return mSnapshotButton; }
    BarGraph *RecordTimeGraph() const { return mRecordTimeGraph; }
    platform::Canvas *SnapshotSuccessIcon() const { return mSnapshotSuccessIcon; }
    QLabel *SnapshotSuccessLabel() const { return mSnapshotSuccessLabel; }
    QLabel *SaveWarningLabel() const { return mSaveWarningLabel; }

    virtual void Invalidate(bool eraseBackground);

    // ResourceViewDelegate. data holds a std::shared_ptr<Resource> that is a CueResource, or nothing.
    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override;
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    // Capture and record are refused while the list holds unsaved changes.
    virtual void ChangeTouchedState(bool touched, bool isNew);
    // The list's page is being suspended: a recording under way is stopped.
    virtual void HandlePanelSuspended();
    // Stops the poll and a recording under way; what closing the panel does.
    void DoCloseWindow();

    // The answer to the capture command.
    void CaptureAnswered(const RequestOutcome &outcome);
    // The answer to the poll of the recording state.
    void TakeStreamInfo(const RequestOutcome &outcome);

    // Snapshot.
    void DoCaptureNormalCue();
    void PopulateUIWithData(const std::shared_ptr<CueResource> &cue);
    void ShowSnapshotSuccess();
    void UpdateChannelsPopupCaption();
    void UpdateSourcePopupCaption();
    // The capture command for the cue shown and the two menus; empty when it must not be sent.
    QString CaptureCommand() const;

    // Stream.
    void DoRecordButton();
    void UpdateStreamRecordingCaption();
    void UpdateStreamRecordingInfo(const RecordStreamInfo &info, bool flag);
    // The start command for the cue shown and the two fields; empty when it must not be sent.
    QString RecordStartCommand() const;
    // Whether an "rs" poll is out and unanswered: the next tick waits for it.
    bool StreamInfoOutstanding() const { return mStreamInfoOutstanding; }

    // Whether a name can go between the command's quotes: no quote, backslash or control character.
    static bool IsQuotableName(const QString &name);
    // Tells the user, with notDone, when the stack's name cannot go between a command's quotes.
    bool TellUnquotableName(const QString &notDone);
    // A cue or preset number as the command language writes it: no exponent, no trailing zeros.
    static QString CommandNumber(double value);

protected:
    void Panel_Change();
    void SourcePopup_Change();
    void SourcePopup_UserChanged();
    void ChannelsPopup_Change();
    void TriggerChannelField_TextChange();
    void RecordLengthField_TextChange();
    void RecordButton_Action();
    void SnapshotButton_Action();
    virtual void Event_Close();
    virtual void Event_Open();
    virtual void Event_Resized();
    void StreamInfoTimerActionHandler();
    void SuccessTimerActionHandler();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void BuildSnapshotPage();
    void BuildStreamPage();
    void Construct(const DeviceLink &device, const QString &stackName);
    void SendRecordStop();
    void SetButtonEnabled(platform::BevelButton *button, bool enabled);
    // A capture that failed: the wheel stops and the user is told why, from the device's own words
    // when it answered with them.
    void ShowSnapshotFailure(const RequestOutcome &outcome, const QString &said = {});
    QString CaptureFailureMessage() const;
    bool HasControls() const { return !mClosed; }

    Periods mPeriods;
    bool mOpened = false;
    bool mClosed = false;
    bool mStreamInfoOutstanding = false;
    bool mPopulating = false;
    std::unique_ptr<CenteredControlHelper> mCenteredSnapshot;
    std::unique_ptr<CenteredControlHelper> mCenteredStream;

    QPointer<QLabel> mOfflineLabel;
    QPointer<platform::TabPanel> mPanel;
    QPointer<SuperPopupMenu> mSourcePopup;
    QPointer<SuperPopupMenu> mChannelsPopup;
    QPointer<QLabel> mChannelsLabel;
    QPointer<QLabel> mSourceLabel;
    QPointer<SuperTextField> mTriggerChannelField;
    QPointer<SuperTextField> mRecordLengthField;
    QPointer<QLabel> mRecordLengthLabel;
    QPointer<QLabel> mTriggerChannelLabel;
    QPointer<LCDView> mLCDDisplay;
    QPointer<QLabel> mAdvancedLabel;
    QPointer<platform::BevelButton> mRecordButton;
    QPointer<QLabel> mStatusLabel;
    QPointer<QLabel> mStatusCaption;
    QPointer<QLabel> mRecordLengthLabel2;
    QPointer<QLabel> mChannelsCaption;
    QPointer<QLabel> mSourceCaption;
    QPointer<platform::ProgressWheel> mSnapshotProgress;
    QPointer<platform::BevelButton> mSnapshotButton;
    QPointer<BarGraph> mRecordTimeGraph;
    QPointer<platform::Canvas> mSnapshotSuccessIcon;
    QPointer<QLabel> mSnapshotSuccessLabel;
    QPointer<QLabel> mSaveWarningLabel;
};
