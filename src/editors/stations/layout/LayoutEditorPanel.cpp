#include "editors/stations/layout/LayoutEditorPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>

#include "controls/ButtonBar.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperSeparator.h"
#include "core/FileExtensions.h"
#include "device/Brevant.h"
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/stations/layout/LibraryView.h"
#include "platform/Anchors.h"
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

} // namespace

LayoutEditorPanel::LayoutEditorPanel(PageHost *window, Brevant *device, int64_t station, int64_t page,
                                     const QString &style, int64_t width, int64_t height,
                                     std::unique_ptr<LayoutServerLink> server, QWidget *parent)
    : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("LayoutEditorPanel"));
    setVisible(false);
    resize(944, 404);
    setFocusPolicy(Qt::StrongFocus);
    MakeControls();
    editorWindow(window);
    brevant(device);
    mStation = station;
    mPage = page;
    mStyle = style;
    mPageWidth = width;
    mPageHeight = height;
    const QByteArray rootDir = "stations/" + QByteArray::number(qlonglong(station)) + "/html/";
    mHttpServer = server ? std::move(server) : LayoutServerLink::MakeHTTPServer(rootDir, window);
    if (mHttpServer) {
        connect(mHttpServer.get(), &LayoutServerLink::WebsocketDataReceived, this,
                &LayoutEditorPanel::WebsocketDataReceivedHandler);
        (void)mHttpServer->Listen();
    }
}

LayoutEditorPanel::~LayoutEditorPanel()
{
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
    using platform::Anchors;
    StationView = new platform::HTMLView(this);
    StationView->setGeometry(0, 37, 632, 368);
    Anchors::Lock(StationView, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    StationView->DocumentComplete = [this](const QString &) { StationView_DocumentComplete(); };
    // Shown by LoadEditor, once no mouse button is down.
    StationView->setVisible(false);

    PingTimer = new QTimer(this);
    PingTimer->setInterval(kLayoutPingMs);
    connect(PingTimer, &QTimer::timeout, this, &LayoutEditorPanel::PingTimer_Action);
    PingTimer->start();

    MainButtonBar = new ButtonBar(this);
    MainButtonBar->setGeometry(0, 2, 493, 32);
    MainButtonBar->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(MainButtonBar, Anchors::Left | Anchors::Top);
    connect(MainButtonBar, &ButtonBar::ButtonPressed, this, &LayoutEditorPanel::MainButtonBar_ButtonPressed);
    connect(MainButtonBar, &ButtonBar::ButtonReleased, this, &LayoutEditorPanel::MainButtonBar_ButtonReleased);

    InspectorButtonBar = new ButtonBar(this);
    InspectorButtonBar->setGeometry(644, 2, 300, 32);
    InspectorButtonBar->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(InspectorButtonBar, Anchors::Top | Anchors::Right);
    connect(InspectorButtonBar, &ButtonBar::ButtonPressed, this,
            &LayoutEditorPanel::InspectorButtonBar_ButtonPressed);

    InspectorPanel = MakeInspector();
    InspectorPanel->setGeometry(644, 37, 300, 367);
    InspectorPanel->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(InspectorPanel, Anchors::Top | Anchors::Right | Anchors::Bottom);

    Separator1 = new SuperSeparator(this);
    Separator1->setGeometry(644, 35, 300, 4);
    Anchors::Lock(Separator1, Anchors::Top | Anchors::Right);

    LibraryPanel = new LibraryView(this);
    LibraryPanel->setGeometry(644, 37, 300, 367);
    LibraryPanel->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(LibraryPanel, Anchors::Top | Anchors::Right | Anchors::Bottom);

    ScaleMenu = new SuperPopupMenu(this);
    ScaleMenu->setGeometry(495, 9, 72, 20);
    Anchors::Lock(ScaleMenu, Anchors::Left | Anchors::Top);
    // The menu builds its rows from its list when it opens.
    ScaleMenu->itemList = (QStringLiteral("4|Auto\r-\r25|25%\r50|50%\r75|75%\r100|100%\r125|125%\r150|150%\r"
                                        "200|200%\r300|300%\r400|400%\r500|500%\r1000|1000%"));
    ScaleMenu->BuildMenu(ScaleMenu->itemList);
    connect(ScaleMenu, &SuperPopupMenu::UserChanged, this, &LayoutEditorPanel::ScaleMenu_UserChanged);

    FocusWatchdogTimer = new QTimer(this);
    FocusWatchdogTimer->setInterval(kLayoutFocusWatchMs);
    connect(FocusWatchdogTimer, &QTimer::timeout, this, &LayoutEditorPanel::FocusWatchdogTimer_Action);
    FocusWatchdogTimer->start();

    mEditorLoadTimer = new QTimer(this);
    mEditorLoadTimer->setInterval(kLayoutEditorRetryMs);
    connect(mEditorLoadTimer, &QTimer::timeout, this, &LayoutEditorPanel::LoadEditor);
}

QString LayoutEditorPanel::EditorURL() const
{
    const quint16 port = mHttpServer ? mHttpServer->ActualPort() : 0;
    if (port == 0)
        return {};
    QString address;
    if (Brevant *device = brevant())
        address = device->ipAddress;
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
            mEditorLoadTimer->setInterval(kLayoutButtonsUpPollMs);
            mEditorLoadTimer->start();
        }
        return;
    }
    mEditorLoadTimer->stop();
    StationView->setVisible(true);
    StationView->LoadURL(url);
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
    RunScript(LoadResourcesCall());
    RunScript(EditPageCall());
}

void LayoutEditorPanel::ShowPage(int64_t page, int64_t width, int64_t height)
{
    mPage = page;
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
