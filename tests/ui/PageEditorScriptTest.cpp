/*
 * Loads the layout editor's web page in a web engine from the program's own HTTP server, with
 * layout files answered from a map in memory. Commands reach the page by two roads, as script
 * through Run or as websocket messages through Tell, and nothing orders one road against the
 * other. What the page sends back is collected in the fixture's message list, which Next reads
 * forward and never backward, so a test has to await messages in the order the page sends them.
 * Edits are checked by asking the page to save and reading the layout it returns.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include "device/QVWebDAVListener.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/layout/server/HTTPServer.h"
#include "RefusingFileRequests.h"
#include "WaitUntil.h"

using WebServer::HTTPServer;

namespace {

// Layout files as an offline project answers them: inside the call.
class PageEditorFiles : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    // Keyed by the whole path the server asks for, its own prefix included, as in
    // "stations/3/html/1.layout".
    QMap<QString, QByteArray> files;
    // A path that is not in the map gets a 404 rather than silence, so the page can still finish
    // loading a layout that has no file.
    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        if (files.contains(path))
            listener->FILE_ReceiveObjectData(files.value(path), {});
        else
            listener->FILE_ReceiveError(404, path, {});
    }
};

// The page must give this back unchanged on save. It is compared as a parsed object, so spacing
// does not count but every key and value does.
const QByteArray kMarlowenBlank = "{ \"background\":\"#fff\", \"controls\":[{ \"x\":16, \"y\":16, \"type\":\"qvMarlowen\", "
                                  "\"width\":196, \"height\":324, \"numButtons\":6, \"stationColor\":2, "
                                  "\"stationNumber\":1, \"svg_id\":\"BrevantStudioSvg1\" }] }\n";

class PageEditorScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Page 1 is loaded before each test, and the tests count on its one button: x 40, buttonID
        // 4, text "Go".
        files.files["stations/3/html/1.layout"] =
            R"({"background":"#69c","controls":[{"type":"button","x":40,"y":50,"width":100,"height":60,"buttonID":4,"text":"Go"}]})";
        files.files["stations/3/html/5.layout"] = kMarlowenBlank;
        const QString editorDir = qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources/layouteditor";
        // Port 0 leaves the choice of a free port to the system, so the address below can only be
        // built from ActualPort after Listen has succeeded.
        server = std::make_unique<HTTPServer>(0, "stations/3/html/", &files, nullptr, editorDir);
        ASSERT_TRUE(server->Listen());
        // Connected before the page loads, so its first message is not lost. Text that is no JSON
        // object becomes an empty object, which Next passes over because it has no command.
        QObject::connect(server.get(), &HTTPServer::WebsocketDataReceived, server.get(), [this](const QString &data) {
            messages << QJsonDocument::fromJson(data.toUtf8()).object();
        });
        // A web engine page must not outlive its profile: the profile is made first here and, by
        // the order of the members, destroyed after the page.
        profile = std::make_unique<QWebEngineProfile>();
        page = std::make_unique<QWebEnginePage>(profile.get());
        bool loaded = false;
        QObject::connect(page.get(), &QWebEnginePage::loadFinished, page.get(), [&](bool ok) { loaded = ok; });
        page->load(QUrl(QStringLiteral("http://127.0.0.1:%1/merrow.html?station=3&ip=0").arg(server->ActualPort())));
        // A load that finishes with an error leaves the flag false, so it shows as a timeout here.
        ASSERT_TRUE(waitUntil([&] { return loaded; }, 30000));
        Run("MERROW.loadResources('/station/lib/plugins/image.js');");
        Run("MERROW.loadEditPage(3, 1, 800, 480, 100);");
        const QJsonObject loadedMessage = Next("objects_loaded");
        // The value is the number of controls read. The default of -1 keeps a missing value apart
        // from a true 0.
        ASSERT_EQ(loadedMessage.value("value").toInt(-1), 1);
    }
    void TearDown() override
    {
        // The page goes while its server still stands. Objects left to deleteLater are then
        // deleted here, not in the middle of a later test's event loop.
        page.reset();
        server->CloseServer();
        server.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns before the script has run. A test that needs its effect waits for a message the
    // script causes or polls with Evaluate.
    void Run(const QString &script) { page->runJavaScript(script); }
    // Makes the asynchronous call look like a plain one by running the event loop until the
    // callback has come. On a timeout the test is marked failed and the result is an invalid
    // QVariant, whose toInt is 0.
    QVariant Evaluate(const QString &script)
    {
        QVariant result;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 10000));
        return result;
    }
    // The next message of that command from the page, those before it passed over.
    QJsonObject Next(const QString &command)
    {
        QJsonObject found;
        EXPECT_TRUE(waitUntil(
            [&] {
                while (taken < messages.size()) {
                    // The index moves on for passed-over messages too, so they cannot be awaited
                    // later, and two calls for one command give two different messages.
                    const QJsonObject message = messages[taken++];
                    if (message.value("command").toString() == command) {
                        found = message;
                        return true;
                    }
                }
                return false;
            },
            10000))
            << command.toStdString();
        // Empty after a timeout. The test goes on, and the values it reads from the object are
        // defaults.
        return found;
    }
    void Tell(const QJsonObject &message)
    {
        server->SendMessageToWebsocketClients(QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    // The layout is JSON text inside a JSON message, hence the second parse. An edit told before
    // this call travels the same socket ahead of the save, so it shows in the result.
    QJsonObject SavedLayout()
    {
        Tell({{"command", "save"}, {"type", ""}});
        const QJsonObject saved = Next("save_layout");
        return QJsonDocument::fromJson(saved.value("data").toString().toUtf8()).object();
    }
    // Acts on the first match only, 2 pixels inside its top left corner, and ends with a mouseup
    // so that the press does not stay open. The selector lands between single quotes, so it must
    // not hold any.
    void Click(const QString &selector, const QString &type = "mousedown")
    {
        Run(QStringLiteral("(function(){var e=document.querySelector('%1');var r=e.getBoundingClientRect();"
                           "e.dispatchEvent(new MouseEvent('%2',{bubbles:true,button:0,clientX:r.left+2,"
                           "clientY:r.top+2}));document.dispatchEvent(new MouseEvent('mouseup',{bubbles:true}));})();")
                .arg(selector, type));
    }

    // The server is given this object's address, so it is declared first and destroyed last.
    PageEditorFiles files;
    std::unique_ptr<HTTPServer> server;
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<QWebEnginePage> page;
    QList<QJsonObject> messages;
    // Index of the first message Next has not looked at yet.
    qsizetype taken = 0;
};

TEST_F(PageEditorScriptTest, OffersItsKindsAndSavesTheLayoutItRead)
{
    Tell({{"command", "query"}, {"type", "available_controls"}});
    const QJsonObject data = Next("query_response").value("data").toObject();
    for (const char *key : {"button", "label", "image", "qvMarlowen", "qvTavel"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(data.contains(key));
        EXPECT_FALSE(data.value(key).toObject().value("name").toString().isEmpty());
        EXPECT_TRUE(data.value(key).toObject().value("icon").toString().startsWith("data:image/svg+xml;base64,"));
    }
    const QJsonObject layout = SavedLayout();
    EXPECT_EQ(layout.value("background").toString(), "#69c");
    const QJsonArray controls = layout.value("controls").toArray();
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls[0].toObject().value("x").toInt(), 40);
    EXPECT_EQ(controls[0].toObject().value("text").toString(), "Go");
}

TEST_F(PageEditorScriptTest, AClickInspectsAndAnEditReachesTheSavedLayout)
{
    Click(".control");
    const QJsonArray properties = Next("inspect").value("properties").toArray();
    // The map sorts by key, so it serves for the values only; the order sent is checked from the
    // list below.
    QMap<QString, QJsonValue> byKey;
    for (const QJsonValue &item : properties)
        byKey[item.toObject().value("key").toString()] = item.toObject().value("value");
    EXPECT_EQ(byKey.value("x").toInt(), 40);
    EXPECT_EQ(byKey.value("buttonID").toInt(), 4);
    // The inspector's order groups x, y, width, height.
    QStringList keys;
    for (const QJsonValue &item : properties)
        keys << item.toObject().value("key").toString();
    const qsizetype x = keys.indexOf("x");
    ASSERT_GE(x, 0);
    EXPECT_EQ(keys.mid(x, 4), (QStringList{"x", "y", "width", "height"}));

    // Numbers come as text or as numbers alike.
    Tell({{"command", "valuechange"}, {"key", "x"}, {"type", "number"}, {"value", "123"}});
    Tell({{"command", "valuechange"}, {"key", "text"}, {"type", "text"}, {"value", "Stop ü"}});
    Tell({{"command", "valuechange"}, {"key", "bold"}, {"type", "boolean"}, {"value", true}});
    const QJsonObject control = SavedLayout().value("controls").toArray()[0].toObject();
    // toInt gives 0 for a JSON string, so the text "123" must have been turned into a number.
    EXPECT_EQ(control.value("x").toInt(), 123);
    EXPECT_TRUE(control.value("x").isDouble());
    // The non-ASCII letter checks that UTF-8 survives the way to the page and back.
    EXPECT_EQ(control.value("text").toString(), QString::fromUtf8("Stop ü"));
    EXPECT_TRUE(control.value("bold").toBool());

    // A double click asks for the button's record.
    Click(".control", "dblclick");
    EXPECT_EQ(Next("link_to_button_resource").value("buttonID").toInt(), 4);
}

TEST_F(PageEditorScriptTest, DroppedButtonsTakeTheProgramsNumbersAndDeletingGivesThemBack)
{
    // Messages and scripts reach the page by different roads: each drop waits until the number is there.
    Tell({{"command", "edit"}, {"nextButtonID", 7}});
    ASSERT_TRUE(waitUntil([&] { return Evaluate("MERROW.state.nextButtonID").toInt() == 7; }));
    Run("MERROW.drop('button', 200, 100);");
    EXPECT_EQ(Next("create_button_resource").value("buttonID").toInt(), 7);
    // Awaited after the create message: the other way round, Next would have passed that one over.
    Next("touched");
    Tell({{"command", "nextButtonID"}, {"value", 20}});
    ASSERT_TRUE(waitUntil([&] { return Evaluate("MERROW.state.nextButtonID").toInt() == 20; }));
    // The key is accepted despite its blanks and capital. A label uses up no button number, so the
    // next button still gets 20.
    Run("MERROW.drop(' Label ', 10, 10);");
    Next("touched");
    Run("MERROW.drop('button', 300, 100);");
    EXPECT_EQ(Next("create_button_resource").value("buttonID").toInt(), 20);
    // An unknown key drops nothing.
    Run("MERROW.drop('nonesuch', 1, 1);");
    // Deletes the selection, which is the button dropped last, so 20 comes back and not 7.
    Tell({{"command", "delete"}, {"type", ""}});
    EXPECT_EQ(Next("delete_button_resource").value("buttonID").toInt(), 20);
    const QJsonArray controls = SavedLayout().value("controls").toArray();
    QStringList types;
    for (const QJsonValue &c : controls)
        types << c.toObject().value("type").toString();
    EXPECT_EQ(types, (QStringList{"button", "button", "label"}));
    EXPECT_EQ(controls[1].toObject().value("buttonID").toInt(), 7);
}

TEST_F(PageEditorScriptTest, CopyAndPasteGoThroughTheProgram)
{
    Tell({{"command", "edit"}, {"nextButtonID", 9}});
    Click(".control");
    // The copy below needs the selection, and this message shows that the click has made it.
    Next("inspect");
    Run("document.dispatchEvent(new ClipboardEvent('copy', {bubbles: true}));");
    const QString copied = Next("copy_data").value("value").toString();
    const QJsonObject copy = QJsonDocument::fromJson(copied.toUtf8()).object();
    EXPECT_EQ(copy.value("srcPageID").toInt(), 1);
    EXPECT_EQ(copy.value("srcStationID").toInt(), 3);
    Run("document.dispatchEvent(new ClipboardEvent('paste', {bubbles: true}));");
    // The page does not read the clipboard itself: it asks with this message, and the text comes
    // in the paste_data told next.
    Next("paste");
    Tell({{"command", "paste_data"}, {"data", copied}, {"origin", 1}});
    // The pasted button takes the next number, 9, instead of sharing record 4 with its original.
    EXPECT_EQ(Next("create_button_resource").value("buttonID").toInt(), 9);
    const QJsonArray controls = SavedLayout().value("controls").toArray();
    ASSERT_EQ(controls.size(), 2);
    // On its own page the copy stands beside the original.
    EXPECT_EQ(controls[1].toObject().value("x").toInt(), 50);
    EXPECT_EQ(controls[1].toObject().value("buttonID").toInt(), 9);
    // Text that is no copy adds nothing.
    Tell({{"command", "paste_data"}, {"data", "not json"}, {"origin", 0}});
    EXPECT_EQ(SavedLayout().value("controls").toArray().size(), 2);
}

TEST_F(PageEditorScriptTest, AlignAndOrderCommandsRearrangeTheSelection)
{
    Tell({{"command", "edit"}, {"nextButtonID", 30}});
    Run("MERROW.drop('label', 300, 200);");
    // The drop goes by script and the commands by socket, so without this wait they could arrive
    // before the label exists.
    Next("touched");
    Tell({{"command", "alignleft"}});
    Tell({{"command", "tofront"}});
    // The label, dropped last, already stands at the end, so it is this command that moves it from
    // index 1 to 0.
    Tell({{"command", "toback"}});
    const QJsonArray controls = SavedLayout().value("controls").toArray();
    ASSERT_EQ(controls.size(), 2);
    // One selected object aligns to the page; toback puts it first.
    EXPECT_EQ(controls[0].toObject().value("type").toString(), "label");
    EXPECT_EQ(controls[0].toObject().value("x").toInt(), 0);
}

TEST_F(PageEditorScriptTest, PagesWithoutAFileAndTheBlankModelLayoutsLoad)
{
    // No file exists for page 2, so the load ends in the 404 and the page opens empty with its
    // default background.
    Run("MERROW.loadEditPage(3, 2, 800, 480, 4);");
    EXPECT_EQ(Next("objects_loaded").value("value").toInt(-1), 0);
    QJsonObject layout = SavedLayout();
    EXPECT_EQ(layout.value("background").toString(), "#69c");
    EXPECT_TRUE(layout.value("controls").toArray().isEmpty());

    Run("MERROW.loadEditPage(3, 5, 800, 480, 100);");
    EXPECT_EQ(Next("objects_loaded").value("value").toInt(-1), 1);
    layout = SavedLayout();
    EXPECT_EQ(layout, QJsonDocument::fromJson(kMarlowenBlank).object());
}

} // namespace
