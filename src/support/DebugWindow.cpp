/*
 * Shows debug log lines in a single window that is made when first asked for. Once Log is
 * installed as the line sink, it fetches or makes the window, shows it and appends the line.
 * Closing deletes the window, so the next line makes a fresh one. Position and size travel through
 * the preferences: written on close, read back at the end of construction.
 */
#include "support/DebugWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>

#include "base/RuntimeException.h"
#include "controls/SuperPushButton.h"
#include "core/DebugExtensions.h"
#include "core/PreferencesModule.h"
#include "platform/Anchors.h"
#include "platform/Clock.h"
#include "platform/TextArea.h"
#include "platform/Ui.h"

namespace {

// Turns null by itself when the window is deleted, which is what lets Instance make a new one and
// Exists answer correctly after a close.
QPointer<DebugWindow> gDebugWindow;

// The answer -1 stands both for a value never stored and for preferences that do not exist yet;
// Event_Open ignores it either way.
int64_t Stored(const char *key)
{
    if (!PreferencesModule::Preferences)
        return -1;
    return PreferencesModule::Preferences->IntegerValue(QString::fromLatin1(key), -1);
}

void Store(const char *key, int64_t value)
{
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(QString::fromLatin1(key), value);
}

} // namespace

bool DebugWindow::SwitchedOn()
{
#ifdef BREVANT_DEBUG_LOG_WINDOW
    return true;
#else
    return false;
#endif
}

void DebugWindow::InstallIfSwitchedOn()
{
    if (SwitchedOn())
        DebugExtensions::SetLineSink(&DebugWindow::Log);
}

DebugWindow *DebugWindow::Instance()
{
    if (!gDebugWindow)
        gDebugWindow = new DebugWindow;
    return gDebugWindow;
}

bool DebugWindow::Exists()
{
    return !gDebugWindow.isNull();
}

void DebugWindow::Log(const QString &message)
{
    DebugWindow *window = Instance();
    // A minimized window still counts as visible to Qt, so new lines do not bring it back up.
    if (!window->isVisible())
        window->show();
    window->Append(message);
}

DebugWindow::DebugWindow() : QWidget(nullptr, Qt::Window)
{
    using platform::Anchors;
    setWindowTitle(QStringLiteral("Debug"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    // The window has no parent and is owned by nobody else: closing it frees it, together with the
    // log text and the state of the Enabled box.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(600, 336);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    mDebugField = new platform::TextArea(this);
    mDebugField->setGeometry(8, 0, 584, 295);
    mDebugField->setTabChangesFocus(true);
    mDebugField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mDebugField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = mDebugField->palette();
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    palette.setColor(QPalette::Base, QColor(25, 25, 25));
    mDebugField->setPalette(palette);
    QFont font(QStringLiteral("Consolas"));
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(12);
    font.setBold(true);
    mDebugField->setFont(font);

    mEnabledCheckbox = new QCheckBox(QStringLiteral("Enabled"), this);
    mEnabledCheckbox->setGeometry(8, 307, 81, 20);
    mEnabledCheckbox->setChecked(true);
    mSaveButton = new SuperPushButton(QStringLiteral("Save"), this);
    mSaveButton->setGeometry(331, 307, 80, 20);
    mClearButton = new SuperPushButton(QStringLiteral("Clear"), this);
    mClearButton->setGeometry(423, 307, 80, 20);
    mMarkButton = new SuperPushButton(QStringLiteral("Mark"), this);
    mMarkButton->setGeometry(512, 307, 80, 20);
    for (QPushButton *button : {static_cast<QPushButton *>(mSaveButton), static_cast<QPushButton *>(mClearButton),
                                static_cast<QPushButton *>(mMarkButton)})
        button->setAutoDefault(false);

    Anchors::Lock(mDebugField, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mEnabledCheckbox, Anchors::Left | Anchors::Bottom);
    Anchors::Lock(mSaveButton, Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mClearButton, Anchors::Right | Anchors::Bottom);
    Anchors::Lock(mMarkButton, Anchors::Right | Anchors::Bottom);
    setTabOrder(mClearButton, mEnabledCheckbox);
    setTabOrder(mEnabledCheckbox, mMarkButton);
    setTabOrder(mMarkButton, mSaveButton);
    setTabOrder(mSaveButton, mDebugField);

    connect(mClearButton, &platform::PushButton::Action, this, &DebugWindow::ClearButton_Action);
    connect(mMarkButton, &platform::PushButton::Action, this, &DebugWindow::MarkButton_Action);
    connect(mSaveButton, &platform::PushButton::Action, this, &DebugWindow::SaveButton_Action);
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);

    // Runs after the default size and the size limits are set, so stored bounds replace the 600 by
    // 336 given above.
    Event_Open();
}

void DebugWindow::Event_Open()
{
    const int64_t top = Stored("DebugWindowTop");
    const int64_t left = Stored("DebugWindowLeft");
    // Each pair counts only as a whole: with a top of 40 and a left of -1 the window is not moved
    // at all.
    if (top > 0 && left > 0)
        move(int(left), int(top));
    const int64_t width = Stored("DebugWindowWidth");
    const int64_t height = Stored("DebugWindowHeight");
    // The cap equals the window's maximum size and is applied before the narrowing to int, so an
    // oversized stored value cannot wrap around.
    if (width > 0 && height > 0)
        resize(int(std::min<int64_t>(width, 32000)), int(std::min<int64_t>(height, 32000)));
}

void DebugWindow::closeEvent(QCloseEvent *event)
{
    // x() and y() include the window frame, as move() does, while width() and height() leave it
    // out, as resize() does. Mixing in geometry() here would make the window creep at each
    // reopening.
    Store("DebugWindowTop", y());
    Store("DebugWindowLeft", x());
    Store("DebugWindowWidth", width());
    Store("DebugWindowHeight", height());
    event->accept();
}

void DebugWindow::Append(const QString &message)
{
    // Lines that arrive while the box is unchecked are dropped, not held back for later.
    if (!mEnabledCheckbox->isChecked())
        return;
    // The log is bounded: each new line keeps only the last part of what was there.
    const QString earlier = mDebugField->Text().right(kKeptCharacters);
    // At 14:05:09 the message "ready" adds a line break and "14:05:09: ready". The break comes
    // first, so text in an empty field starts with a blank line. The cut above counts characters,
    // not lines, so the oldest line kept may have lost its beginning.
    const QString stamp = platform::Clock::Current().LocalNow().time().toString(QStringLiteral("HH:mm:ss"));
    mDebugField->SetText(earlier + QLatin1Char('\n') + stamp + QStringLiteral(": ") + message);
    // Must follow SetText, because the scroll bar's maximum depends on the new text; this keeps
    // the newest line in view.
    mDebugField->verticalScrollBar()->setValue(mDebugField->verticalScrollBar()->maximum());
}

void DebugWindow::ClearButton_Action()
{
    mDebugField->SetText(QString());
}

void DebugWindow::MarkButton_Action()
{
    // Goes to the debug log rather than straight to Append, so the mark takes the same route as
    // other logged lines.
    DebugExtensions::Log(QString(64, QLatin1Char('-')));
}

void DebugWindow::SaveButton_Action()
{
    const platform::FileType text{QStringLiteral("text/plain"), QStringLiteral("TEXT"), QStringLiteral("????"),
                                  QStringLiteral("txt")};
    const QString path =
        platform::Ui::Current().ChooseSaveFileOfType(this, QStringLiteral("Save"), QStringLiteral("Debug Log.txt"), text);
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves an existing file as it was. The chain stops at the first step that fails, and
    // the exception carries that step's error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mDebugField->Text().toUtf8()) < 0 || !file.commit())
        throw platform::RuntimeException(int(file.error()),
                                         QStringLiteral("Could not write \"%1\": %2").arg(path, file.errorString()));
}
