#include "support/UpdateWindow.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPointer>

#include "controls/SuperPushButton.h"
#include "platform/HTMLView.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "support/PictureCanvas.h"
#include "support/SupportLogging.h"

namespace {
QPointer<UpdateWindow> gUpdateWindow;
} // namespace

UpdateWindow *UpdateWindow::Instance()
{
    if (!gUpdateWindow)
        gUpdateWindow = new UpdateWindow;
    return gUpdateWindow;
}

bool UpdateWindow::Exists()
{
    return !gUpdateWindow.isNull();
}

UpdateWindow::UpdateWindow() : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Software Update"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 230);
    const QSize screen = platform::Screen::MainSize();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);

    mViewer = new platform::HTMLView(this);
    mViewer->setGeometry(96, 20, 484, 158);
    mViewer->setContextMenuPolicy(Qt::NoContextMenu);
    mViewer->CancelLoad = [this](const QString &url) { return Viewer_CancelLoad(url); };
    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setGeometry(500, 190, 80, 20);
    mOKButton->setDefault(true);
    mOKButton->setAutoDefault(true);
    connect(mOKButton, &platform::PushButton::Action, this, &QWidget::close);
    mAppIcon = new PictureCanvas(QStringLiteral("App_Icon_64"), this);
    mAppIcon->setGeometry(20, 20, 64, 64);
    // The overlay only marks the place; the wheel is taken from the view itself, so clicks, text
    // selection and the pointer still reach the message below.
    mScrollPreventer = new QWidget(this);
    mScrollPreventer->setGeometry(96, 20, 484, 158);
    mScrollPreventer->setAttribute(Qt::WA_TransparentForMouseEvents);
    mScrollPreventer->setFocusPolicy(Qt::NoFocus);
    WatchForWheel(mViewer);
}

void UpdateWindow::WatchForWheel(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        WatchForWheel(child);
}

bool UpdateWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        ++mWheelTurnsTaken;
        return true;
    }
    // The view makes its drawing widget later; it must not scroll either.
    if (event->type() == QEvent::ChildAdded)
        WatchForWheel(static_cast<QChildEvent *>(event)->child());
    return QWidget::eventFilter(watched, event);
}

void UpdateWindow::keyPressEvent(QKeyEvent *event)
{
    // OK is the default and the cancel button: Return, Enter and Escape press it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        mOKButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UpdateWindow::HTML(const QString &body)
{
    const QString head = QStringLiteral("<html><head><style>body{font-family:-apple-system,") + QLatin1Char('"') +
                         QStringLiteral("Segoe UI") + QLatin1Char('"') +
                         QStringLiteral(",sans-serif; font-size:10pt}</style></head><body bgcolor=#ECECEC>");
    mPageHTML = head + body + QStringLiteral("</body></html>");
    ++mLoadingPage;
    mViewer->setHtml(mPageHTML, QUrl());
}

bool UpdateWindow::Viewer_CancelLoad(const QString &url)
{
    // The window's own page comes as text, so it loads from a data address.
    if (mLoadingPage > 0 && url.startsWith(QLatin1String("data:"))) {
        --mLoadingPage;
        return false;
    }
    // Only a web address leaves for the browser; anything else a reply may hold is not opened at all.
    const QUrl location(url);
    const QString scheme = location.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        platform::Ui::Current().OpenUrl(location, this);
    else
        qCWarning(lcSupport).noquote() << "Link not opened:" << url.left(200);
    return true;
}
