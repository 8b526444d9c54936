#include <QLabel>
#include <QTest>

#include "LogCapture.h"
#include "SettingsPagesTesting.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"

namespace {

class SettingPreviewsTest;

// How the device meets the previews.
enum class Device { Answers, Refuses, Silent, Offline };

// A control whose every step the page shows on the device at once, before Apply stores it.
struct Preview {
    std::string name;
    // The page shown, and the panel that holds the control, on the fake device or offline.
    std::function<QVEditorPanel *(SettingPreviewsTest &, bool offline)> open;
    // Three steps of the control, as the user makes them.
    std::function<void(QVEditorPanel *)> move;
    // Leaves the page and comes back to it: the panel of the new visit.
    std::function<QVEditorPanel *(SettingPreviewsTest &, QVEditorPanel *)> revisit;
    // The setting's requests up to the value, and the first and last step's whole request.
    QByteArray prefix;
    QByteArray first;
    QByteArray last;
};

class SettingPreviewsTest : public SettingsPagesTesting::SettingsPageTest,
                            public testing::WithParamInterface<std::tuple<size_t, Device>> {
public:
    using SettingsPageTest::Choose;
    using SettingsPageTest::Open;
    using SettingsPageTest::Type;

    QVEditorPanel *ShowAudio(bool offline)
    {
        auto *general = Open<GeneralEditorPanel>("audio = { volume = 40; };\n", offline);
        ClickRow(general->SettingListBox, 0);
        return qobject_cast<AudioEditorPanel *>(general->mPanel.data());
    }
    // Another section, then Audio again: a section is made anew for each visit.
    QVEditorPanel *ShowAudioAgain()
    {
        auto *general = qobject_cast<GeneralEditorPanel *>(page.data());
        ClickRow(general->SettingListBox, 4);
        ClickRow(general->SettingListBox, 0);
        return qobject_cast<AudioEditorPanel *>(general->mPanel.data());
    }

    QVEditorPanel *ShowLCD(bool offline)
    {
        return Open<LCDDisplayEditorPanel>("lcd = { top-left = 1; backlight = 255; };\n", offline);
    }
    // A page kept between visits becomes inactive and active again.
    static QVEditorPanel *LeaveAndComeBack(SettingPreviewsTest &, QVEditorPanel *panel)
    {
        panel->NotifyPanelWillBecomeInactive();
        panel->NotifyPanelDidBecomeActive();
        return panel;
    }

    // What the panel tells of its previews, in its own line, as shown; empty while it tells nothing.
    // A line that is shown lies on the page, clear of every control the user sees there.
    static QString Told(QVEditorPanel *panel)
    {
        auto *note = panel->findChild<QLabel *>(QStringLiteral("PreviewNote"));
        if (!note || !note->isVisibleTo(panel))
            return {};
        EXPECT_TRUE(panel->rect().contains(note->geometry())) << "the line lies off the page";
        for (QWidget *other : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != note && other->isVisibleTo(panel))
                EXPECT_FALSE(other->geometry().intersects(note->geometry()))
                    << "the line covers " << other->objectName().toStdString() << " "
                    << other->metaObject()->className();
        return note->text();
    }
};

const QString kRefused = QStringLiteral(
    "The device did not take the preview; Apply still stores it. An internal error occurred on the device.");
const QString kUnanswered = QStringLiteral(
    "The device may or may not have taken the preview; Apply still stores it. The device did not answer in time.");

const std::vector<Preview> &Previews()
{
    static const std::vector<Preview> previews{
        {.name = "Volume",
         .open = [](SettingPreviewsTest &t, bool offline) { return t.ShowAudio(offline); },
         // 1, 12, then 123 held at the highest volume.
         .move = [](QVEditorPanel *p) { SettingPreviewsTest::Type(qobject_cast<AudioEditorPanel *>(p)->VolumeField, "123"); },
         .revisit = [](SettingPreviewsTest &t, QVEditorPanel *) { return t.ShowAudioAgain(); },
         .prefix = "/set.cgi?dst=audio&volume=",
         .first = "/set.cgi?dst=audio&volume=1",
         .last = "/set.cgi?dst=audio&volume=100"},
        {.name = "Backlight",
         .open = [](SettingPreviewsTest &t, bool offline) { return t.ShowLCD(offline); },
         // 2 %, 25 %, then 250 held at 100 %: levels 5, 64 and 255, each the nearest.
         .move =
             [](QVEditorPanel *p) {
                 SettingPreviewsTest::Type(qobject_cast<LCDDisplayEditorPanel *>(p)->BrightnessField, "250");
             },
         .revisit = &SettingPreviewsTest::LeaveAndComeBack,
         .prefix = "/set.cgi?dst=lcd&backlight=",
         .first = "/set.cgi?dst=lcd&backlight=5",
         .last = "/set.cgi?dst=lcd&backlight=255"},
        {.name = "DisplayField",
         .open = [](SettingPreviewsTest &t, bool offline) { return t.ShowLCD(offline); },
         .move =
             [](QVEditorPanel *p) {
                 SuperPopupMenu *topLeft = qobject_cast<LCDDisplayEditorPanel *>(p)->PopupMenuTL;
                 for (const char *item : {"IP Address", "CPU Load", "Timecode"})
                     SettingPreviewsTest::Choose(topLeft, QString::fromLatin1(item));
             },
         .revisit = &SettingPreviewsTest::LeaveAndComeBack,
         .prefix = "/set.cgi?dst=lcd&field=1&id=",
         .first = "/set.cgi?dst=lcd&field=1&id=11",
         .last = "/set.cgi?dst=lcd&field=1&id=12"},
    };
    return previews;
}

// Whatever the device does with the previews, the user is told at most once a visit, on the page,
// and never by a message; the device is left at the last step, in whatever order the connections
// would have carried the steps.
TEST_P(SettingPreviewsTest, TheDeviceEndsAtTheLastStepAndAFailureIsToldOnceAVisitInPlace)
{
    const Preview &preview = Previews()[std::get<0>(GetParam())];
    const Device device = std::get<1>(GetParam());
    ScriptedUi &ui = ScriptedUi::Instance();
    LogCapture log;
    std::optional<FakeDevice::Held> held;
    switch (device) {
    case Device::Answers:
        // The first step's answer is held while the user goes on.
        held = fake.Hold(preview.prefix);
        break;
    case Device::Refuses:
        fake.Script(preview.prefix, FakeDevice::Reply("<html>error</html>", 500));
        break;
    case Device::Silent:
        fake.Script(preview.prefix, FakeDevice::Reply::Silent());
        break;
    case Device::Offline:
        break;
    }
    QVEditorPanel *panel = preview.open(*this, device == Device::Offline);
    ASSERT_TRUE(panel);
    // The time-out would end a held step that the test releases later.
    live->SetHTTPTimeout(device == Device::Answers ? 60000 : 2000);
    ASSERT_NO_FATAL_FAILURE(preview.move(panel));

    switch (device) {
    case Device::Answers:
        // One step on the wire and the latest waiting behind it; the one between them never goes.
        ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1 && live->BusyHTTPSockets() == 2; }));
        EXPECT_EQ(fake.Targets(preview.prefix), QList<QByteArray>{preview.first});
        held->Release();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(fake.Targets(preview.prefix), (QList<QByteArray>{preview.first, preview.last}));
        EXPECT_EQ(Told(panel), QString());
        break;
    case Device::Refuses:
    case Device::Silent: {
        const QString words = device == Device::Refuses ? kRefused : kUnanswered;
        ASSERT_TRUE(waitUntil([&] { return !Told(panel).isEmpty() && live->BusyHTTPSockets() == 0; }, 15000));
        EXPECT_EQ(Told(panel), words);
        QList<QByteArray> sent = fake.Targets(preview.prefix);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), preview.first);
        EXPECT_EQ(sent.last(), preview.last) << "the last step went once those before it had ended";
        EXPECT_TRUE(log.Holds(QStringLiteral("the device did not take"))) << "every failure is logged";
        // More steps that fail: still the one line.
        ASSERT_NO_FATAL_FAILURE(preview.move(panel));
        ASSERT_TRUE(waitUntil([&] { return fake.Targets(preview.prefix).size() > sent.size(); }));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(fake.Targets(preview.prefix).last(), preview.last);
        EXPECT_EQ(Told(panel), words);
        if (device == Device::Silent)
            break;
        // A new visit forgets what was told, and tells a failure again.
        panel = preview.revisit(*this, panel);
        ASSERT_TRUE(panel);
        EXPECT_EQ(Told(panel), QString());
        ASSERT_NO_FATAL_FAILURE(preview.move(panel));
        ASSERT_TRUE(waitUntil([&] { return !Told(panel).isEmpty() && live->BusyHTTPSockets() == 0; }, 15000));
        EXPECT_EQ(Told(panel), words);
        break;
    }
    case Device::Offline:
        ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
        EXPECT_TRUE(fake.Targets().isEmpty()) << "an offline project sends nothing";
        EXPECT_EQ(Told(panel), QString()) << "and that is no failure";
        break;
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
}

std::vector<std::tuple<size_t, Device>> PreviewCases()
{
    std::vector<std::tuple<size_t, Device>> cases;
    for (size_t i = 0; i < Previews().size(); ++i)
        for (Device device : {Device::Answers, Device::Refuses, Device::Silent, Device::Offline})
            cases.emplace_back(i, device);
    return cases;
}

std::string PreviewCaseName(const testing::TestParamInfo<std::tuple<size_t, Device>> &info)
{
    static const char *const devices[] = {"_Answers", "_Refuses", "_Silent", "_Offline"};
    return Previews()[std::get<0>(info.param)].name + devices[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingPreviewsTest, testing::ValuesIn(PreviewCases()), PreviewCaseName);

} // namespace
