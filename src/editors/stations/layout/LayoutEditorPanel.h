#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <functional>
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

#include "editors/stations/layout/LayoutServerLink.h"
#include "panels/QVEditorPanel.h"

class ButtonBar;
class LibraryView;
class QEvent;
class QScrollArea;
class QTimer;
class SuperPopupMenu;
class SuperSeparator;
namespace platform {
class HTMLView;
}

// The page layouts of one touch-screen station: the page editor (a JavaScript application served by
// the panel's own local server) in an HTML view, between the toolbars, the scale menu, and either
// the property sheet or the object palette on the right. A new panel is made each time a station's
// layout is shown, and its server goes with it.
class LayoutEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    enum DisplayMode : int64_t { Run = 0, Tools = 1, Inspector = 2 };

    // owner: the page that shows the panel, whose window and device it shares. page: the page's
    // number, 0 for a station without a current page. server: the program's own local server when
    // none is given.
    LayoutEditorPanel(const QVEditorPanel &owner, int64_t station, int64_t page, const QString &style, int64_t width,
                      int64_t height, std::unique_ptr<LayoutServerLink> server = {}, QWidget *parent = nullptr);
    ~LayoutEditorPanel() override;

    // Loads another page of the station into the page editor.
    void ShowPage(int64_t page, int64_t width, int64_t height);
    // Asks the page editor for the layout; storing it follows its answer. LayoutSaved and
    // Touched(false) follow once the device has stored it.
    void DoApply();
    // Asked for the layout by DoApply and not answered yet: the store it owes has not begun.
    bool SaveAwaited() const { return mSaveAwaited; }
    // The layout shown is the one the user chose, at the question, not to store over the card's:
    // nothing has been edited since.
    bool Declined() const { return mDeclinedEdits == mEdits; }
    // The layout file of page as the page editor was given it when it opened the page, or as it
    // was stored since; none until then. found false: the card had none.
    struct Opened {
        bool found = false;
        QByteArray bytes;
    };
    std::optional<Opened> OpenedLayout(int64_t page) const;
    // Loads the page again, dropping the edits.
    void DoRevert();
    int64_t nextButtonID() const { return mNextButtonID; }
    // Tells the page editor of a changed number.
    void nextButtonID(int64_t value);

    // Sends {"command": word} to the page editor.
    void SendCommandToEditor(const QString &word);
    void ChangeDisplayMode(int64_t mode);
    // One message from the page editor. A malformed one is dropped; one that lacks what its command
    // needs throws, as the error report tells.
    void WebsocketDataReceivedHandler(const QString &data);
    // One edit of the property sheet, on its way to the page editor.
    void HandleInspectorValueChanged(const QString &key, const QString &type, const QVariant &value);

    // The page editor's address on the panel's server, empty while it listens on no port.
    QString EditorURL() const;
    // The statements that start the page editor and load the page into it.
    QString LoadResourcesCall() const;
    QString EditPageCall() const;

    LayoutServerLink *server() const { return mHttpServer.get(); }
    int64_t station() const { return mStation; }
    int64_t page() const { return mPage; }
    int64_t scale() const { return mScale; }
    // True once the page editor has drawn its first page in the view.
    bool firstFrameShown() const { return mFirstFrameShown; }
    const QString &style() const { return mStyle; }
    // The station's name as its page shows it now; none: it is named by its number.
    std::function<QString()> StationName;
    // The layout of page as the user is told of it ("the layout of "Lobby"", "the layout of page 2 of
    // "Foyer Screen"").
    QString LayoutTitle(int64_t page) const;

    platform::HTMLView *StationView = nullptr;
    QTimer *PingTimer = nullptr;
    ButtonBar *MainButtonBar = nullptr;
    ButtonBar *InspectorButtonBar = nullptr;
    // The property sheet (a LayoutInspector).
    QWidget *InspectorPanel = nullptr;
    SuperSeparator *Separator1 = nullptr;
    LibraryView *LibraryPanel = nullptr;
    // Scrolls the palette when its tiles reach below the column; shown in its place.
    QScrollArea *LibraryScroller = nullptr;
    SuperPopupMenu *ScaleMenu = nullptr;
    QTimer *FocusWatchdogTimer = nullptr;

    // How often the stations page asked for a save and for a revert.
    int applyCount = 0;
    int revertCount = 0;

signals:
    void AddButtonResource(int64_t buttonID);
    void DeleteButtonResource(int64_t buttonID);
    void LayoutSaved();
    void LinkToButton(int64_t buttonID);
    // True when the layout was edited; false once it was stored or reverted.
    void Touched(bool touched);
    // Once, when the page editor has drawn its first page: the clicks and keys the view took before
    // have just been handed on to it.
    void FirstFrameShown();

protected:
    void Event_Open() override;
    // Backspace and Delete that no control of the panel took delete the page editor's selection.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Until the first frame, holds the clicks and keys meant for the view.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeControls();
    // Lays the toolbar, the view and the right-hand column out for the panel's width and mode.
    void PlaceControls();
    // Sizes the palette to its column: as wide as the column leaves beside its scroll bar, as tall as
    // its tiles reach.
    void FitLibrary(int columnWidth, int columnHeight);
    QWidget *MakeInspector();
    void StationView_Open();
    void StationView_DocumentComplete();
    void PingTimer_Action();
    void FocusWatchdogTimer_Action();
    void ScaleMenu_UserChanged();
    void MainButtonBar_ButtonPressed(const QString &word);
    void MainButtonBar_ButtonReleased(const QString &word);
    void InspectorButtonBar_ButtonPressed(const QString &word);
    void ToolbarEnableEdit(bool enable);
    void ToolbarInspectorMode(bool inspector);
    void ToolbarRunMode(bool run);
    void RebuildInspector(const QString &data);
    void RebuildLibraryList(const QJsonObject &message);
    // Asks the page editor for the kinds of object its palette offers.
    void QueryLibrary();
    // Stores the page's layout over its file, which is read first: one another client changed since
    // the page editor opened it is replaced only once the user agrees; replacing: what the user
    // agreed to replace.
    void StoreLayout(const QString &layout, const std::optional<Opened> &replacing = std::nullopt);
    // The layout to store found its file changed on the card (found): the user is asked, from the
    // event loop, and it is stored, or stays to save.
    void AskBeforeReplacing(const QString &layout, int64_t page, const Opened &found);
    // What the page editor was given of each layout file, by name ("2.layout").
    QHash<QString, Opened> mOpened;
    // Edits and stores so far: what is read back after an unanswered store counts only while
    // neither has moved on since.
    int64_t mEdits = 0;
    int64_t mStores = 0;
    // mEdits when the user declined to replace the card's layout; -1: not declined.
    int64_t mDeclinedEdits = -1;
    void CopyLayoutData(const QString &text);
    void PasteLayoutData();
    void Send(const QJsonObject &message);
    void RunScript(const QString &statement);
    void LoadEditor();
    // The page editor drew its first page: the held input goes to it, in order.
    void PageEditorShown();

    std::unique_ptr<LayoutServerLink> mHttpServer;
    int64_t mNextButtonID = 0;
    int64_t mPage = 0;
    bool mSaveAwaited = false;
    int64_t mPageHeight = 0;
    int64_t mPageWidth = 0;
    int64_t mScale = 0;
    int64_t mStation = 0;
    QString mStyle;
    // The view asked for the page editor before the server had its port.
    bool mEditorWaiting = false;
    // The user was told of values of the wrong kind in the page's layout.
    bool mToldWrongValues = false;
    QTimer *mEditorLoadTimer = nullptr;
    bool mFirstFrameShown = false;
    bool mHoldingInput = false;
    // Clicks and keys that reached the view before its first frame.
    std::vector<std::unique_ptr<QEvent>> mHeldInput;
};
