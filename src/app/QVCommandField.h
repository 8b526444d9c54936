#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>

#include "device/Brevant.h"
#include "device/RequestOutcome.h"
#include "panels/QVCanvas.h"

// The command line at the bottom of an editor window: the user types one line of the device's
// command language, Return sends it, and the lines already sent scroll up with the device's reply
// under each: its page, its error status as "Error: " and the number, or in words a command that was
// not sent or got no answer. The device's command context is shown above the lines, the parsed line
// below them.
class RequestReply;

class QVCommandField : public QVCanvas {
    Q_OBJECT
public:
    // One display line. Texts are cut to the record's byte widths (UTF-8) when stored.
    struct CommandLine {
        static constexpr qsizetype kCommandBytes = 1024;
        static constexpr qsizetype kResponseBytes = 256;
        QString command;
        QString response;
        // The request tag the line was sent with; 0 when it went nowhere or is still being edited.
        qint64 sequence = 0;
        // The response tells of a command the device did not take, or may not have.
        bool failed = false;

        void setCommand(const QString &text);
        void setResponse(const QString &text);
        void Clear() { *this = CommandLine(); }
    };
    // The context header's values as shown; a placeholder stands where its flag is set.
    struct HeaderTexts {
        QString playback, time, target, stack, zone, station, page;
        QColor colour; // of every value: the current playback's
        bool noTime = false, noTarget = false, noStack = false, noZone = false, noStation = false, noPage = false;
    };
    // maxTargetLength >= 0 builds the target only as far as that many characters can show.
    static HeaderTexts ContextTexts(const Brevant::CmdContext &context, int64_t maxTargetLength = -1);

    static constexpr int kLineCount = 16;
    static constexpr int kHistorySize = 100;
    static constexpr int kCaretPeriodMs = 250;

    explicit QVCommandField(QWidget *parent = nullptr);
    ~QVCommandField() override;

    // The hint footer under the lines.
    bool showKelscriptHelper = true;

    // Restarts the caret's blink with the caret shown and redraws the whole field.
    void Invalidate(bool eraseBackground = false);

    // The outcome of the command sent as sequence: the line that shows it, while it is still
    // displayed, takes it as its response.
    void TakeResponse(qint64 sequence, const RequestOutcome &outcome);
    // What a line's response reads for the outcome of its command.
    static QString ResponseText(const RequestOutcome &outcome);

    // The Edit menu items "EditClear", "EditCopy", "EditCut" and "EditPaste" while the field has the focus.
    bool EditClear_Action();
    bool EditCopy_Action();
    bool EditCut_Action();
    bool EditPaste_Action();

    // What the field shows: record 0 is the line being edited, 1 to 15 the lines sent, newest first.
    const CommandLine &Line(int index) const { return mCommandLine.at(size_t(index)); }
    int CaratPosition() const { return mCaratPosition; }
    bool HasFocus() const { return mHasFocus; }
    bool CaratFlash() const { return mCaratFlash; }
    // Sent texts, newest at 1; the position 0 is the live line.
    int HistoryCount() const { return mHistoryCount; }
    QString HistoryText(int position) const;
    int HistoryLine() const { return mHistoryLine; }

signals:
    // A non-empty line was handed to the device.
    void CommandSubmitted(const QString &command);
    // The field lost the keyboard focus.
    void FocusLeft();

protected:
    virtual void Event_Close();
    virtual void Event_EnableMenuItems();
    virtual void Event_GotFocus();
    virtual bool Event_KeyDown(const QString &key);
    virtual void Event_LostFocus();
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_Paint(platform::Graphics &g);

    void Paint(platform::Graphics &g) override;
    bool KeyDown(const QString &key) override;
    bool MouseDown(int x, int y) override;
    void Close() override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void TimerAction();
    void SubmitCommandLine();
    void RecallHistoryLine();
    void InsertText(const QString &text);
    void DrawContextHeader(platform::Graphics &g);
    void DrawKelscriptFooter(platform::Graphics &g, const QString &text);

    std::array<CommandLine, kLineCount> mCommandLine;
    int mCaratPosition = 0;
    bool mCaratFlash = false;
    bool mHasFocus = false;
    // Positions 1 to kHistorySize; index 0 unused.
    std::array<QString, kHistorySize + 1> mHistory;
    int mHistoryCount = 0;
    int mHistoryLine = 0;
    QString mSavedCommand;
    qint64 mResponseSequence = 0;
    // The commands sent and not yet answered: taken back when the field closes.
    QList<QPointer<RequestReply>> mCommandsUnderWay;
    QTimer mTimer{this};
    bool mClosed = false;
};
