#include "support/SplashWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "controls/Labels.h"
#include "core/DebugExtensions.h"
#include "core/FileExtensions.h"
#include "platform/Clock.h"
#include "platform/Pictures.h"
#include "platform/Screen.h"
#include "support/PictureCanvas.h"
#include "support/SplashBackdrops.h"
#include "support/SupportPictures.h"
#include "support/SupportSettings.h"
#include "support/VersionChecker.h"

namespace {

QPointer<SplashWindow> gSplashWindow;
// The hand-over to the main window happens once per run, even when the About box took over the
// start-up splash before its time was up.
bool gStartupDone = false;
// The hand-over waits for the internet check's answer, which the update check needs.
bool gStartupWaiting = false;
// Counts the resets, so a wait begun before one is no longer this start-up's.
int gStartupRun = 0;

// The system's face is wider than the one the layout was drawn for: a wrapped text that would be
// clipped at the box's bottom is set smaller until it fits.
void ShrinkToFit(QLabel *label, int smallest)
{
    QFont font = label->font();
    const QRect box(0, 0, label->width(), 100000);
    while (font.pixelSize() > smallest &&
           QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, label->text()).height() > label->height())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

} // namespace

SplashWindow *SplashWindow::Instance()
{
    if (!gSplashWindow) {
        gSplashWindow = new SplashWindow;
        gSplashWindow->show();
    }
    return gSplashWindow;
}

bool SplashWindow::Exists()
{
    return !gSplashWindow.isNull();
}

void SplashWindow::ResetStartup()
{
    gStartupDone = false;
    gStartupWaiting = false;
    ++gStartupRun;
}

QString SplashWindow::VersionTemplate()
{
    return QStringLiteral("Version [version] ([date])\n"
                          "Copyright \u00a9 2009-[year] Brevant Show Systems.\n"
                          "All rights reserved.\n"
                          "Brevant and Brevant Studio are trademarks of Brevant Show Systems.");
}

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    SupportPictures::Register();
    setWindowTitle(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 400);
    const QSize screen = platform::Screen::MainSize();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);

    const QColor grey(0xB3, 0xB3, 0xB3);
    mPreReleaseBanner = new PictureCanvas(QStringLiteral("PreRelease"), this);
    mPreReleaseBanner->setGeometry(493, 0, 107, 107);
    mPreReleaseBanner->setAttribute(Qt::WA_TransparentForMouseEvents);
    mPreReleaseBanner->hide();
    mVersionLabel = MakeLabel(this, {},
                              {.frame = QRect(10, 338, 180, 62),
                               .pixelSize = 11,
                               .alignment = Qt::AlignLeft | Qt::AlignTop,
                               .color = grey,
                               .seeThrough = true});
    mVersionLabel->setWordWrap(true);
    mVersionLabel->setText(VersionTemplate());
    mProjectLabel = MakeLabel(this, {},
                              {.frame = QRect(384, 338, 216, 14),
                               .bold = true,
                               .pixelSize = 11,
                               .alignment = Qt::AlignLeft | Qt::AlignTop,
                               .color = grey,
                               .seeThrough = true});
    mProjectLabel->setText(QStringLiteral("Featured Project:"));
    mProjectCaption = MakeLabel(this, {},
                                {.frame = QRect(384, 352, 216, 48),
                                 .pixelSize = 11,
                                 .alignment = Qt::AlignLeft | Qt::AlignTop,
                                 .color = grey,
                                 .seeThrough = true});
    mProjectCaption->setWordWrap(true);
    mDeveloperLabel = MakeLabel(this, {},
                                {.frame = QRect(50, 150, 500, 100),
                                 .bold = true,
                                 .pixelSize = 48,
                                 .alignment = Qt::AlignLeft | Qt::AlignTop,
                                 .color = QColor(0xFB, 0x01, 0x06),
                                 .seeThrough = true});
    mDeveloperLabel->setAlignment(Qt::AlignCenter);
    mDeveloperLabel->setText(QStringLiteral("DEVELOPER BUILD"));
    // The system's bold face is wider than the one the layout was drawn for: shrink it to fit.
    QFont banner = mDeveloperLabel->font();
    while (banner.pixelSize() > 8 &&
           QFontMetrics(banner).horizontalAdvance(mDeveloperLabel->text()) > mDeveloperLabel->width() - 8)
        banner.setPixelSize(banner.pixelSize() - 1);
    mDeveloperLabel->setFont(banner);
    mDeveloperLabel->hide();
    Event_Open();
}

void SplashWindow::Event_Open()
{
    const QDateTime now = platform::Clock::Current().LocalNow();
    ShowSplashBackdrop(now.time().second() % SplashBackdrops::kCount);
    const SupportSettings::AppFacts &app = SupportSettings::App();
    mPreReleaseBanner->setVisible(app.stageCode != 3);
    QString text = mVersionLabel->text();
    text.replace(QStringLiteral("[version]"), app.shortVersion);
    text.replace(QStringLiteral("[date]"), QLocale().toString(app.buildDate.date(), QLocale::ShortFormat));
    text.replace(QStringLiteral("[year]"), QString::number(now.date().year()));
    mVersionLabel->setText(text);
    ShrinkToFit(mVersionLabel, 8);
    mDeveloperLabel->setVisible(DeveloperBuild());
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    connect(mTimer, &QTimer::timeout, this, &SplashWindow::TimerAction);
    mTimer->start(SupportSettings::Timing().splashMs);
}

bool SplashWindow::DeveloperBuild() const
{
    // A build with the layout editor's released page is no developer build; every failure on the
    // way leaves the label shown.
    const QString folder = FileExtensions::GetResourcesFolder();
    if (folder.isEmpty())
        return true;
    QFile page(folder + QStringLiteral("/layouteditor/merrow.html"));
    if (!page.open(QIODevice::ReadOnly))
        return true;
    return !QString::fromUtf8(page.readAll()).contains(QStringLiteral("Brevant"), Qt::CaseInsensitive);
}

void SplashWindow::ShowSplashBackdrop(int64_t index)
{
    mSplash = index;
    if (index < 0 || index >= SplashBackdrops::kCount) {
        DebugExtensions::Log(QStringLiteral("Missing backdrop ") + QString::number(index + 1));
        return;
    }
    const SplashBackdrops::Row row = SplashBackdrops::At(int(index));
    if (mBackdrop != row.picture) {
        mBackdrop = row.picture;
        update();
    }
    mProjectCaption->setText(row.installation + QLatin1Char('\n') + row.place + QLatin1Char('\n') + row.credit);
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, platform::Pictures::Named(mBackdrop));
}

void SplashWindow::aboutMode(bool value)
{
    mAboutMode = value;
    if (!value || !mTimer)
        return;
    // The start-up splash taken over by the About box still hands over at its time.
    if (!gStartupDone && mTimer->isActive() && mTimer->isSingleShot()) {
        const int remaining = std::max(0, mTimer->remainingTime());
        // On the application, not the window: the About box may close long before.
        QTimer::singleShot(remaining, qApp, [window = QPointer<SplashWindow>(this)] { StartupStep(window); });
    }
    mTimer->setSingleShot(false);
    mTimer->start(SupportSettings::Timing().aboutStepMs);
}

void SplashWindow::TimerAction()
{
    if (mClosed)
        return;
    if (mAboutMode) {
        int64_t next = mSplash + 1;
        if (next >= SplashBackdrops::kCount)
            next = 0;
        ShowSplashBackdrop(next);
        return;
    }
    StartupStep(this);
}

void SplashWindow::StartupStep(SplashWindow *window)
{
    if (gStartupDone || gStartupWaiting)
        return;
    SupportSettings::AppFacts &app = SupportSettings::App();
    if (app.afterInternetCheck) {
        // The splash stays up until the answer is in; that is at once when it came in time.
        gStartupWaiting = true;
        app.afterInternetCheck([window = QPointer<SplashWindow>(window), run = gStartupRun] {
            if (run != gStartupRun)
                return;
            gStartupWaiting = false;
            FinishStartup(window);
        });
        return;
    }
    FinishStartup(window);
}

void SplashWindow::FinishStartup(SplashWindow *window)
{
    if (gStartupDone)
        return;
    gStartupDone = true;
    SupportSettings::AppFacts &app = SupportSettings::App();
    if (app.internetIsReachable)
        new VersionChecker(false); // frees itself once it has its answer
    if (window && !window->mAboutMode)
        window->close();
    if (app.showNavigator)
        app.showNavigator();
}

void SplashWindow::Event_Deactivate()
{
    if (mAboutMode)
        close();
}

bool SplashWindow::Event_MouseDown(int, int)
{
    if (mAboutMode)
        close();
    return false;
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!Event_MouseDown(at.x(), at.y()))
        QWidget::mousePressEvent(event);
}

void SplashWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Event_Deactivate();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    mClosed = true;
    if (mTimer)
        mTimer->stop();
    event->accept();
}
