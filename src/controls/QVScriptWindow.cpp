/*
 * Builds the script pop-up and carries its text back to the host. The constructor sizes the
 * window, creates the controls, places the window and then fills in the script. Edits and caret
 * moves update the Test button and the line shown below the text. The ways that keep the edit meet
 * in Confirm and the ones that discard it in Cancel, while closeEvent covers a close from outside;
 * IsClosing keeps a window that is already going from reporting again.
 */
#include "controls/QVScriptWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "controls/KelscriptDisplay.h"
#include "controls/KelscriptDrawing.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "platform/Anchors.h"
#include "platform/Fonts.h"
#include "platform/Keys.h"

namespace {

const QString kScriptFont = QStringLiteral("Bitstream Vera Sans Mono");
constexpr int kScriptFontSize = 12;

QFont ScriptFont()
{
    // Uses the family the lookup answers, not the constant itself. The size is in pixels, so it
    // does not depend on the screen's point scaling, and the hint makes Qt prefer another
    // fixed-pitch font if the family is missing.
    QFont font(platform::Fonts::Lookup(kScriptFont).family);
    font.setPixelSize(kScriptFontSize);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

QVScriptWindow::QVScriptWindow(QWidget *anchor, const QString &script, bool showTest, int leftOffset, int topOffset,
                               int, int height)
    : RuleScriptEditor(anchor ? anchor->window() : nullptr)
{
    // The order matters: CreateControls gives the controls positions meant for the size Layout has
    // set, and the lines below use those controls. Called from a constructor, both are this
    // class's own versions even when a subclass overrides them.
    Layout();
    CreateControls();
    if (anchor) {
        // The offsets of every container between the anchor and its window count, as mapToGlobal
        // adds them; the window may hang off the screen's edge like any other.
        PlaceBelow(anchor, leftOffset, topOffset - 1, height, false);
    }
    mScriptTextArea->SetText(script);
    mScriptTextArea->SetSelStart(0);
    // The caret may already have stood at 0, which reports no move.
    ScriptTextArea_SelChange();
    mTestButton->setVisible(showTest);
    // Set directly, so that Test matches the first script whether or not SetText raised
    // TextChange.
    mTestButton->setEnabled(!script.isEmpty());
}

void QVScriptWindow::InstallAsScriptEditor()
{
    RuleScriptEditor::InstallFactory([](const Placement &placement) -> RuleScriptEditor * {
        return new QVScriptWindow(placement.anchor, placement.script, placement.showTest, placement.dx, placement.dy,
                                  placement.width, placement.height);
    });
}

void QVScriptWindow::Layout()
{
    setWindowTitle(QStringLiteral("Kelscript"));
    resize(kWidth, kHeight);
    // The smallest size is also the first one, so the user can only enlarge the window and the
    // controls keep at least the room they were laid out for.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    SetBackgroundColor(QColor(225, 255, 225));
}

void QVScriptWindow::CreateControls()
{
    using platform::Anchors;
    mScriptTextArea = new SuperTextArea(this);
    mScriptTextArea->setObjectName(QStringLiteral("ScriptTextArea"));
    // Ends at 12 + 97 = 109 while the display below starts at 108, so the two share one row of
    // pixels. On the right, 400 - 12 - 376 leaves the same 12 pixels as on the left.
    mScriptTextArea->setGeometry(12, 12, 376, 97);
    Anchors::Lock(mScriptTextArea, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    mScriptTextArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mScriptTextArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab is text in a script, so it must not move the focus; ScriptTextArea_KeyDown inserts it.
    mScriptTextArea->setTabChangesFocus(false);
    mScriptTextArea->setFont(ScriptFont());
    mScriptTextArea->allowAutomaticTextSubstitution(false);

    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(308, 141, 80, 20);
    mOKButton->setDefault(true);
    Anchors::Lock(mOKButton, Anchors::Right | Anchors::Bottom);

    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(216, 141, 80, 20);
    Anchors::Lock(mCancelButton, Anchors::Right | Anchors::Bottom);

    mTestButton = new SuperPushButton(QStringLiteral("Test"), this);
    mTestButton->setObjectName(QStringLiteral("TestButton"));
    mTestButton->setGeometry(12, 141, 80, 20);
    mTestButton->setEnabled(false);
    mTestButton->setToolTip(QStringLiteral("Executes this Kelscript on the Brevant immedaitely."));
    Anchors::Lock(mTestButton, Anchors::Left | Anchors::Bottom);

    mScriptDisplay = new KelscriptDisplay(this);
    mScriptDisplay->setObjectName(QStringLiteral("ScriptDisplay"));
    mScriptDisplay->setGeometry(12, 108, 376, 22);
    Anchors::Lock(mScriptDisplay, Anchors::Left | Anchors::Right | Anchors::Bottom);

    setTabOrder(mScriptTextArea, mOKButton);
    setTabOrder(mOKButton, mCancelButton);
    setTabOrder(mCancelButton, mTestButton);
    setFocusProxy(mScriptTextArea);

    mScriptTextArea->KeyDown = [this](const QString &key) { return ScriptTextArea_KeyDown(key); };
    connect(mScriptTextArea, &SuperTextArea::TextChange, this, &QVScriptWindow::ScriptTextArea_TextChange);
    connect(mScriptTextArea, &SuperTextArea::SelChange, this, &QVScriptWindow::ScriptTextArea_SelChange);
    connect(mOKButton, &SuperPushButton::Action, this, &QVScriptWindow::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &QVScriptWindow::CancelButton_Action);
    connect(mTestButton, &SuperPushButton::Action, this, &QVScriptWindow::TestButton_Action);
}

bool QVScriptWindow::ScriptTextArea_KeyDown(const QString &key)
{
    // An empty key gives 0 instead of reading a character that is not there.
    const char16_t code = key.isEmpty() ? 0 : key[0].unicode();
    if (code == platform::Keys::Enter) {
        // Clicks the button rather than calling Confirm, so the key takes the same way as the
        // mouse: Action, OKButton_Action, Confirm.
        mOKButton->click();
        return true;
    }
    if (code == platform::Keys::Tab) {
        mScriptTextArea->textCursor().insertText(QStringLiteral("\t"));
        return true;
    }
    return false;
}

void QVScriptWindow::ScriptTextArea_TextChange()
{
    mTestButton->setEnabled(!mScriptTextArea->Text().isEmpty());
}

void QVScriptWindow::ScriptTextArea_SelChange()
{
    KelscriptDrawing::UpdateScriptDisplay(mScriptDisplay, mScriptTextArea);
}

void QVScriptWindow::OKButton_Action()
{
    Confirm();
}

void QVScriptWindow::CancelButton_Action()
{
    Cancel();
}

void QVScriptWindow::TestButton_Action()
{
    if (TestScript)
        TestScript(this, mScriptTextArea->Text());
}

void QVScriptWindow::Event_Activate()
{
    // The empty text only asks the host whether a script could run now. It is asked again at each
    // activation, since the answer may have changed meanwhile; without a handler Test stays
    // disabled.
    mTestButton->setEnabled(TestScript ? TestScript(this, QString()) : false);
}

void QVScriptWindow::Event_Deactivate()
{
    // Clicking elsewhere keeps the edit, as OK does.
    Confirm();
}

void QVScriptWindow::Event_Open()
{
    mScriptTextArea->setFont(ScriptFont());
    mScriptTextArea->allowAutomaticTextSubstitution(false);
}

void QVScriptWindow::Confirm()
{
    if (IsClosing())
        return;
    emit ChangeScript(this, mScriptTextArea->Text());
    // The host may have dropped the window in its handler; it is deleted later, so still here.
    if (IsClosing())
        return;
    emit Closing(this);
    CloseSelf();
}

void QVScriptWindow::Cancel()
{
    if (IsClosing())
        return;
    // No ChangeScript here, so the host is not given the edited text.
    emit Closing(this);
    CloseSelf();
}

bool QVScriptWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !IsClosing())
        Event_Activate();
    return RuleScriptEditor::event(event);
}

void QVScriptWindow::closeEvent(QCloseEvent *event)
{
    // Closed from outside (its window closing): the host still hears that it is gone.
    if (!IsClosing())
        emit Closing(this);
    RuleScriptEditor::closeEvent(event);
}

void QVScriptWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        mCancelButton->click();
        return;
    }
    RuleScriptEditor::keyPressEvent(event);
}

void QVScriptWindow::showEvent(QShowEvent *event)
{
    RuleScriptEditor::showEvent(event);
    // A window can be shown more than once, but Event_Open belongs to the first time only.
    if (!mOpened) {
        mOpened = true;
        Event_Open();
    }
}
