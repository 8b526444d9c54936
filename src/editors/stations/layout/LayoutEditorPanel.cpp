#include "editors/stations/layout/LayoutEditorPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "controls/ButtonBar.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperSeparator.h"
#include "core/FileExtensions.h"
#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/stations/layout/LibraryView.h"
#include "platform/HTMLView.h"

namespace {

// A text as a single-quoted JavaScript string literal's inside: a file name can hold anything.
QString LayoutJavaScriptQuoted(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (c == u'\\' || c == u'\'' || c == u'"')
            quoted += u'\\' + QString(c);
        else if (code < 0x20 || code == 0x2028 || code == 0x2029 || code == u'<' || code == u'>')
            quoted += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted;
}

constexpr int kLayoutPingMs = 5000;
constexpr int kLayoutFocusWatchMs = 200;
constexpr int kLayoutEditorRetryMs = 500;
constexpr int kLayoutButtonsUpPollMs = 20;
constexpr size_t kLayoutHeldInputLimit = 256;
constexpr int kLayoutToolbarRowHeight = 32;
constexpr int kLayoutToolbarTop = 2;
constexpr int kLayoutToolbarGap = 2;
constexpr int kLayoutScaleMenuWidth = 72;
// How far the zoom menu stands below the top of its toolbar row.
constexpr int kLayoutScaleMenuDrop = 7;
constexpr int kLayoutColumnWidth = 300;
// The least width of the page beside the right-hand column, and the palette's column that keeps it.
constexpr int kLayoutViewLeastWidth = 240;
constexpr int kLayoutNarrowColumnWidth = 116;
constexpr int kLayoutColumnGap = 12;
constexpr int kLayoutViewGap = 3;
// Where the zoom menu stands when the whole toolbar fits on one row.
constexpr int kLayoutDesignScaleMenuX = 495;

} // namespace

LayoutEditorPanel::LayoutEditorPanel(const QVEditorPanel &owner, int64_t station, int64_t page, const QString &style,
                                     int64_t width, int64_t height, std::unique_ptr<LayoutServerLink> server,
                                     QWidget *parent)
    : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("LayoutEditorPanel"));
    setVisible(false);
    resize(944, 404);
    setFocusPolicy(Qt::StrongFocus);
    MakeControls();
    ShareHostOf(owner);
    SetDevice(owner.deviceLink());
    mStation = station;
    mPage = page;
    mStyle = style;
    mPageWidth = width;
    mPageHeight = height;
    const QByteArray rootDir = "stations/" + QByteArray::number(qlonglong(station)) + "/html/";
    mHttpServer = server ? std::move(server) : LayoutServerLink::MakeHTTPServer(rootDir, showFiles());
    if (mHttpServer) {
        connect(mHttpServer.get(), &LayoutServerLink::LayoutRead, this,
                [this](const QString &name, bool found, const QByteArray &bytes) {
                    mOpened.insert(name, Opened{found, bytes});
                });
        connect(mHttpServer.get(), &LayoutServerLink::WebsocketDataReceived, this,
                &LayoutEditorPanel::WebsocketDataReceivedHandler);
        // Without a port the server keeps trying on its own; the view loads once it listens.
        if (!mHttpServer->Listen())
            qCWarning(lcUi).noquote() << QStringLiteral("the page editor of station %1 found no port to serve its "
                                                        "page from yet")
                                             .arg(station);
    }
}

LayoutEditorPanel::~LayoutEditorPanel()
{
    if (mHoldingInput)
        qApp->removeEventFilter(this);
    PingTimer->stop();
    if (mHttpServer) {
        // Nothing a closing connection still hands over reaches a panel that is going.
        mHttpServer->disconnect(this);
        mHttpServer->CloseServer();
    }
    mHttpServer.reset();
}

void LayoutEditorPanel::MakeControls()
{
    // PlaceControls lays them all out for the panel's width and display mode.
    StationView = new platform::HTMLView(this);
    StationView->DocumentComplete = [this](const QString &) { StationView_DocumentComplete(); };
    // Shown by LoadEditor, once no mouse button is down.
    StationView->setVisible(false);

    PingTimer = new QTimer(this);
    PingTimer->setInterval(kLayoutPingMs);
    connect(PingTimer, &QTimer::timeout, this, &LayoutEditorPanel::PingTimer_Action);
    PingTimer->start();

    MainButtonBar = new ButtonBar(this);
    MainButtonBar->Wraps = true;
    MainButtonBar->RowHeight = kLayoutToolbarRowHeight;
    MainButtonBar->setFocusPolicy(Qt::NoFocus);
    connect(MainButtonBar, &ButtonBar::ButtonPressed, this, &LayoutEditorPanel::MainButtonBar_ButtonPressed);
    connect(MainButtonBar, &ButtonBar::ButtonReleased, this, &LayoutEditorPanel::MainButtonBar_ButtonReleased);

    InspectorButtonBar = new ButtonBar(this);
    InspectorButtonBar->resize(kLayoutColumnWidth, kLayoutToolbarRowHeight);
    InspectorButtonBar->setFocusPolicy(Qt::NoFocus);
    connect(InspectorButtonBar, &ButtonBar::ButtonPressed, this,
            &LayoutEditorPanel::InspectorButtonBar_ButtonPressed);

    InspectorPanel = MakeInspector();
    InspectorPanel->setFocusPolicy(Qt::NoFocus);

    Separator1 = new SuperSeparator(this);

    LibraryScroller = new QScrollArea(this);
    LibraryScroller->setObjectName(QStringLiteral("LibraryScroller"));
    LibraryScroller->setFrameShape(QFrame::NoFrame);
    LibraryScroller->setFocusPolicy(Qt::NoFocus);
    LibraryScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LibraryScroller->setWidgetResizable(false);
    LibraryPanel = new LibraryView;
    LibraryPanel->setFocusPolicy(Qt::NoFocus);
    LibraryScroller->setWidget(LibraryPanel);
    // The palette draws on the panel's own background.
    LibraryPanel->setAutoFillBackground(false);
    LibraryScroller->viewport()->setAutoFillBackground(false);

    ScaleMenu = new SuperPopupMenu(this);
    ScaleMenu->resize(kLayoutScaleMenuWidth, 20);
    // The menu builds its rows from its list when it opens.
    ScaleMenu->itemList = (QStringLiteral("4|Auto\r-\r25|25%\r50|50%\r75|75%\r100|100%\r125|125%\r150|150%\r"
                                        "200|200%\r300|300%\r400|400%\r500|500%\r1000|1000%"));
    ScaleMenu->BuildMenu(ScaleMenu->itemList);
    connect(ScaleMenu, &SuperPopupMenu::UserChanged, this, &LayoutEditorPanel::ScaleMenu_UserChanged);
    PlaceControls();

    FocusWatchdogTimer = new QTimer(this);
    FocusWatchdogTimer->setInterval(kLayoutFocusWatchMs);
    connect(FocusWatchdogTimer, &QTimer::timeout, this, &LayoutEditorPanel::FocusWatchdogTimer_Action);
    FocusWatchdogTimer->start();

    mEditorLoadTimer = new QTimer(this);
    mEditorLoadTimer->setInterval(kLayoutEditorRetryMs);
    connect(mEditorLoadTimer, &QTimer::timeout, this, &LayoutEditorPanel::LoadEditor);
}

void LayoutEditorPanel::PlaceControls()
{
    const int w = width();
    const int h = height();
    const int rowHeight = kLayoutToolbarRowHeight;
    // The toolbar's groups flow over as many rows as the width needs, the zoom menu after them:
    // nothing of it is ever cut off.
    const QList<QRect> groups = MainButtonBar->WrappedGroups(w);
    int lastRow = groups.isEmpty() ? 0 : groups.last().y();
    const int groupsEnd = groups.isEmpty() ? 0 : groups.last().x() + groups.last().width();
    int menuX = groupsEnd == 0 ? 0 : groupsEnd + kLayoutToolbarGap;
    if (lastRow == 0 && menuX <= kLayoutDesignScaleMenuX && kLayoutDesignScaleMenuX + kLayoutScaleMenuWidth <= w)
        menuX = kLayoutDesignScaleMenuX;
    if (groupsEnd > 0 && menuX + kLayoutScaleMenuWidth > w) {
        lastRow += rowHeight;
        menuX = 0;
    }
    MainButtonBar->setGeometry(0, kLayoutToolbarTop, w, groups.isEmpty() ? rowHeight : groups.last().bottom() + 1);
    ScaleMenu->setGeometry(menuX, kLayoutToolbarTop + lastRow + kLayoutScaleMenuDrop,
                           kLayoutScaleMenuWidth, ScaleMenu->height());
    int toolbarHeight = lastRow + rowHeight;

    // The right-hand column, while the palette or the sheet is shown: its mode buttons sit above it,
    // on the toolbar's last row when that leaves them room, else on a row of their own.
    const bool column = InspectorButtonBar->isVisibleTo(this);
    // Beside a full column the page would be too narrow to work on: the palette narrows to fewer
    // tiles a row, and scrolls.
    const bool narrowPalette = column && LibraryScroller->isVisibleTo(this) &&
                               w - kLayoutColumnWidth - kLayoutColumnGap < kLayoutViewLeastWidth;
    const int columnWidth = narrowPalette ? kLayoutNarrowColumnWidth : kLayoutColumnWidth;
    const int columnX = w - columnWidth;
    if (column) {
        int barTop = lastRow;
        if (menuX + kLayoutScaleMenuWidth + kLayoutColumnGap > columnX) {
            barTop += rowHeight;
            toolbarHeight += rowHeight;
        }
        InspectorButtonBar->setGeometry(columnX, kLayoutToolbarTop + barTop, columnWidth, rowHeight);
    }
    const int top = kLayoutToolbarTop + toolbarHeight + kLayoutViewGap;
    const int below = std::max(0, h - top);
    // The sheet's rows are laid out for its full width: beside a page too narrow to work on, it goes
    // under the page instead, across the panel.
    const bool sheetBelow = column && InspectorPanel->isVisibleTo(this) &&
                            w - kLayoutColumnWidth - kLayoutColumnGap < kLayoutViewLeastWidth;
    if (sheetBelow) {
        const int viewHeight = std::max(0, (below - kLayoutColumnGap) / 2);
        const int sheetTop = top + viewHeight + kLayoutColumnGap;
        StationView->setGeometry(0, top, w, viewHeight);
        Separator1->setGeometry(0, sheetTop - 2, w, 4);
        InspectorPanel->setGeometry(0, sheetTop, w, std::max(0, h - sheetTop));
    } else {
        StationView->setGeometry(0, top, column ? std::max(0, columnX - kLayoutColumnGap) : w, below);
        Separator1->setGeometry(columnX, top - 2, columnWidth, 4);
        InspectorPanel->setGeometry(columnX, top, columnWidth, below);
    }
    LibraryScroller->setGeometry(columnX, top, columnWidth, below);
    FitLibrary(columnWidth, below);
}

void LayoutEditorPanel::FitLibrary(int columnWidth, int columnHeight)
{
    const int bar = LibraryScroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          LibraryScroller->verticalScrollBar());
    int width = columnWidth;
    LibraryPanel->resize(width, LibraryPanel->height());
    LibraryPanel->PlaceTiles();
    if (LibraryPanel->ContentHeight() > columnHeight) {
        width = std::max(0, columnWidth - bar);
        LibraryPanel->resize(width, LibraryPanel->height());
        LibraryPanel->PlaceTiles();
    }
    LibraryPanel->resize(width, std::max(columnHeight, LibraryPanel->ContentHeight()));
}

void LayoutEditorPanel::resizeEvent(QResizeEvent *event)
{
    QVEditorPanel::resizeEvent(event);
    PlaceControls();
}

QString LayoutEditorPanel::EditorURL() const
{
    const quint16 port = mHttpServer ? mHttpServer->ActualPort() : 0;
    if (port == 0)
        return {};
    QString address;
    if (DeviceStatus *device = deviceStatus())
        address = device->Address();
    if (address.isEmpty())
        address = QStringLiteral("0");
    // The address is a query value: whatever it holds stays inside it.
    return QStringLiteral("http://127.0.0.1:%1/merrow.html?station=%2&ip=%3")
        .arg(port)
        .arg(mStation)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(address)));
}

void LayoutEditorPanel::StationView_Open()
{
    StationView->SetUserAgent(QStringLiteral("Brevant Studio/") + QCoreApplication::applicationVersion());
    LoadEditor();
}

void LayoutEditorPanel::LoadEditor()
{
    // A server still waiting for its port loads the page editor once it has one.
    const QString url = EditorURL();
    if (url.isEmpty()) {
        if (mHttpServer && !mEditorLoadTimer->isActive()) {
            mEditorLoadTimer->setInterval(kLayoutEditorRetryMs);
            mEditorLoadTimer->start();
        }
        return;
    }
    // A shown view starts its page, which moves the whole window onto a new native surface. Under
    // X11, a surface replaced while a mouse button is down stays behind as the pressed one, and the
    // next window hidden (at the latest when the program quits) crashes on it. The row that opened
    // this panel is still pressed: the view stays hidden until the button comes up.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!mEditorLoadTimer->isActive()) {
            qCInfo(lcUi) << "the page editor waits for the mouse buttons" << QGuiApplication::mouseButtons()
                         << "to come up";
            mEditorLoadTimer->setInterval(kLayoutButtonsUpPollMs);
            mEditorLoadTimer->start();
        }
        return;
    }
    mEditorLoadTimer->stop();
    qCInfo(lcUi).noquote() << QStringLiteral("the page editor of station %1 loads its page").arg(mStation);
    // A click or key that reaches the view before the page editor has drawn its page finds nothing
    // to take it and is lost: until the page editor tells of its first frame, it waits here.
    if (!mFirstFrameShown && !mHoldingInput) {
        mHoldingInput = true;
        qApp->installEventFilter(this);
    }
    StationView->setVisible(true);
    StationView->LoadURL(url);
}

bool LayoutEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (!mHoldingInput)
        return QVEditorPanel::eventFilter(watched, event);
    // The type first: the filter also sees objects on their way out, which are no longer widgets.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!watched->isWidgetType())
            break;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != StationView && !StationView->isAncestorOf(widget))
            break;
        if (mHeldInput.size() < kLayoutHeldInputLimit)
            mHeldInput.emplace_back(event->clone());
        return true;
    }
    default:
        break;
    }
    return QVEditorPanel::eventFilter(watched, event);
}

void LayoutEditorPanel::PageEditorShown()
{
    if (mFirstFrameShown)
        return;
    mFirstFrameShown = true;
    if (mHoldingInput) {
        mHoldingInput = false;
        qApp->removeEventFilter(this);
    }
    // The page's surface, which takes the input, lies on the whole view: the positions hold.
    std::vector<std::unique_ptr<QEvent>> held;
    held.swap(mHeldInput);
    QPointer<QWidget> target = StationView->focusProxy() ? StationView->focusProxy() : StationView;
    for (const std::unique_ptr<QEvent> &event : held) {
        if (!target)
            break;
        QCoreApplication::sendEvent(target, event.get());
    }
    emit FirstFrameShown();
}

QString LayoutEditorPanel::LoadResourcesCall() const
{
    QStringList paths;
    const QString resources = FileExtensions::GetResourcesFolder();
    if (!resources.isEmpty()) {
        const QDir folder(QDir(resources).filePath(QStringLiteral("layouteditor/lib/plugins")));
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir())
                continue;
            const QString name = entry.fileName();
            const qsizetype dot = name.lastIndexOf(u'.');
            if (dot >= 0 && name.mid(dot + 1).compare(QLatin1String("js"), Qt::CaseInsensitive) == 0)
                paths << QStringLiteral("/station/lib/plugins/") + LayoutJavaScriptQuoted(name);
        }
    }
    return QStringLiteral("MERROW.loadResources('") + paths.join(QStringLiteral("','")) + QStringLiteral("');");
}

QString LayoutEditorPanel::EditPageCall() const
{
    return QStringLiteral("MERROW.loadEditPage(%1, %2, %3, %4, %5);")
        .arg(mStation)
        .arg(mPage)
        .arg(mPageWidth)
        .arg(mPageHeight)
        .arg(mScale);
}

void LayoutEditorPanel::RunScript(const QString &statement)
{
    StationView->RunJavaScript(statement);
}

void LayoutEditorPanel::StationView_DocumentComplete()
{
    qCInfo(lcUi).noquote() << QStringLiteral("the page editor of station %1 has its page").arg(mStation);
    RunScript(LoadResourcesCall());
    RunScript(EditPageCall());
}

void LayoutEditorPanel::ShowPage(int64_t page, int64_t width, int64_t height)
{
    mPage = page;
    mDeclinedEdits = -1;
    mPageWidth = width;
    mPageHeight = height;
    mToldWrongValues = false;
    RunScript(EditPageCall());
    if (InspectorPanel->isVisibleTo(this))
        ChangeDisplayMode(Tools);
}

void LayoutEditorPanel::DoRevert()
{
    ++revertCount;
    mSaveAwaited = false;
    mDeclinedEdits = -1;
    RunScript(EditPageCall());
    emit Touched(false);
    ChangeDisplayMode(Tools);
}

void LayoutEditorPanel::Send(const QJsonObject &message)
{
    if (mHttpServer)
        mHttpServer->SendMessageToWebsocketClients(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void LayoutEditorPanel::SendCommandToEditor(const QString &word)
{
    Send(QJsonObject{{QStringLiteral("command"), word}});
}

void LayoutEditorPanel::PingTimer_Action()
{
    if (children().isEmpty())
        return;
    Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("ping")}, {QStringLiteral("type"), QStringLiteral("nil")}});
}

void LayoutEditorPanel::FocusWatchdogTimer_Action()
{
    // Only a shown panel gives its page the keys back; a field that has them keeps them.
    if (!isVisible())
        return;
    QWidget *focus = window()->focusWidget();
    if (focus && focus->isVisible())
        return;
    StationView->setFocus(Qt::OtherFocusReason);
}

void LayoutEditorPanel::keyPressEvent(QKeyEvent *event)
{
    // Only keys that reach the panel itself come here: a sheet field that erases text took its own.
    const QString text = event->text();
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                       (!text.isEmpty() && (text.at(0).unicode() == 8 || text.at(0).unicode() == 127));
    if (erase) {
        Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("delete")}, {QStringLiteral("type"), QString()}});
        event->accept();
        return;
    }
    QVEditorPanel::keyPressEvent(event);
}
