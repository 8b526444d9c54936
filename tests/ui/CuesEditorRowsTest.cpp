// The rows of the cue list page: which files become rows, what their cells read, and how the live,
// number, extras and background cells are painted.
#include <QImage>
#include <QSet>

#include "CuesEditorTesting.h"
#include "UserChoices.h"
#include "controls/BrevantUIDrawing.h"
#include "controls/ListControlFillerBar.h"
#include "controls/Polygons.h"
#include "core/StringConversions.h"
#include "platform/ContextualMenu.h"
#include "platform/Graphics.h"

namespace {

using CuesEditorTesting::CuesEditorTest;

// Each test starts from a page whose rows came from files on the server, then sets row data or
// cell text directly and paints single cells into small images. Fixed sizes and offsets make the
// pixel positions in the tests meaningful, so a change of column width, disc size or text offset
// shows up here as shifted numbers.
class CuesEditorRowsTest : public CuesEditorTest {
protected:
    // The default cue list with the given files in it, listed.
    CuesEditorPanel *ListedCues(const QStringList &files, int rows)
    {
        // The files all get the same content, so rows with different numbers can only have taken
        // them from the file names.
        for (const QString &file : files)
            server.WriteFile("shows/Demo/cues/" + file, CueResource(1).StringValue());
        Open();
        CuesEditorPanel *page = Show("Cues", "RESOURCES");
        EXPECT_TRUE(page);
        if (page) {
            EXPECT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == rows; }));
        }
        return page;
    }
    // A cell painted by the page on white, without smoothing, so every painted pixel has its colour.
    static QImage PaintCell(CuesEditorPanel *page, int row, int column, int width = 30, int height = 17,
                            int x = 0, int y = 12)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        platform::Graphics g(&image);
        g.SetAntiAlias(false);
        // A cell that chooses no colour of its own comes out in this black, which is also what the
        // reference text in the number test is drawn with.
        g.SetDrawingColor(Qt::black);
        const bool handled = page->ObjectList()->CellTextPaint(g, row, column, x, y, false);
        // Without this check a cell that the page declined to paint would leave a white image and
        // pass for a cell that is rightly empty, as in the extras test.
        EXPECT_TRUE(handled) << "column " << column;
        return image;
    }
    // Forcing the alpha byte to 0xFF makes pixels that differ only in alpha count as one colour,
    // and lets the set be compared with plain opaque values.
    static QSet<QRgb> ColoursOf(const QImage &image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y) | 0xFF000000u);
        return colours;
    }
    // The first and last x of row y whose pixel is not white; (-1, -1) when there is none.
    static std::pair<int, int> InkExtent(const QImage &image, int y)
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            // White gaps do not end the extent: two separate marks at x 3 to 10 and 12 to 18 give
            // (3, 18).
            if ((image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return {first, last};
    }
    static QRgb Rgb(const QColor &colour) { return colour.rgb() | 0xFF000000u; }
    // Text is smoothed: every pixel must be white blended with ink, some nearly all ink.
    static testing::AssertionResult InkedIn(const QImage &image, const QColor &ink)
    {
        double most = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // One share of ink per colour channel. A pixel blended from white and the ink has
                // the same share in each channel, which is what the loop below compares.
                QList<double> shares;
                for (const auto &[have, want] : {std::pair{pixel.red(), ink.red()}, {pixel.green(), ink.green()},
                                                 {pixel.blue(), ink.blue()}}) {
                    // An ink channel of 255 equals white, so it says nothing about the share and
                    // would divide by zero below. The pixel must simply be 255 there too, as the
                    // red of the orange 0xFF8000 is.
                    if (want == 255) {
                        if (have != 255)
                            return testing::AssertionFailure() << "pixel " << x << "," << y << " off the ink";
                        continue;
                    }
                    // Solves have = 255 - share * (255 - want) for the share. With the grey 0xBB
                    // (187) a pixel of 221 gives 34 / 68 = 0.5, half ink.
                    shares << double(255 - have) / double(255 - want);
                }
                // The tolerance takes up the rounding to 8 bits. A share above 1 means a pixel
                // darker than the ink: black where 0xBB is wanted gives 255 / 68 = 3.75 and fails.
                for (double share : shares)
                    if (std::abs(share - shares.first()) > 0.08 || share > 1.01)
                        return testing::AssertionFailure() << "pixel " << x << "," << y << " is not of the ink";
                if (!shares.isEmpty())
                    most = std::max(most, shares.first());
            }
        }
        // A blank image passes every pixel check with a share of 0, so it is this limit that
        // catches text that was not painted at all.
        if (most < 0.75)
            return testing::AssertionFailure() << "too faint: " << most;
        return testing::AssertionSuccess();
    }
};

// Five files give three rows: the extension counts in any case, while "3.preset" and "notes" are
// left out. The number is the name's digits without the dot, so "1.50" is 150 but "1.5" is 15 and
// "12" is 12.
TEST_F(CuesEditorRowsTest, CueFilesOfAnyCaseBecomeRowsNumberedByTheirNames)
{
    // The test show's stacks are folders of the default list: not rows.
    CuesEditorPanel *page = ListedCues({"1.50.cue", "1.5.cue", "12.CUE", "3.preset", "notes"}, 3);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    // In number order: 0.12, 0.15, 1.5.
    const int64_t ids[] = {12, 15, 150};
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(list->rowData(row)->res);
        EXPECT_EQ(list->rowData(row)->resID, ids[row]);
        EXPECT_EQ(list->rowData(row)->res->resID, ids[row]);
        // The cell holds a key and not the text the user sees: the number padded to eight digits,
        // a slash, then the new number or -1 for none. Row 0 reads "00000012/-1".
        EXPECT_EQ(list->Cell(row, 1), QStringLiteral("%1/-1").arg(ids[row], 8, 10, QLatin1Char('0')));
    }
    // The caption follows once the listing has ended.
    EXPECT_TRUE(waitUntil([&] { return page->ListCaption()->Text() == "3 cues"; }));

    // A zone's page takes presets instead, and its new rows are presets.
    CueResource stored(3);
    stored.type = CueResource::kPreset;
    server.WriteFile("shows/Demo/presets/Stage/3.preset", stored.StringValue());
    // This file must not become a row, which is why the page below is expected to list one row and
    // not two.
    server.WriteFile("shows/Demo/presets/Stage/4.cue", CueResource(4).StringValue());
    CuesEditorPanel *stage = Show("Stage", "Presets");
    ASSERT_TRUE(waitUntil([&] { return stage->ObjectList()->ListCount() == 1; }));
    EXPECT_EQ(stage->ObjectList()->rowData(0)->resID, 3);
    // A preset before its file is read and after.
    auto preset = std::dynamic_pointer_cast<CueResource>(stage->ObjectList()->rowData(0)->res);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->type, CueResource::kPreset);
    EXPECT_TRUE(waitUntil([&] { return stage->ListCaption()->Text() == "1 preset"; }));
}

// The texts are asked for with records made here and not with the row's own, so the test covers
// the way from record to text without any file being read.
TEST_F(CuesEditorRowsTest, CellTextsFollowTheRecord)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    const auto text = [&](const std::shared_ptr<CueResource> &cue, int column) {
        return page->ObjectList()->GetCellText(cue, column);
    };
    // `valid` has to be set, since an unread record gives empty texts. Equal up and down fades
    // with no delay lead to the short form, a single number.
    const auto cue = [](int type, float fade, float follow, int64_t link = -1) {
        auto record = std::make_shared<CueResource>(150);
        record->valid = true;
        record->type = type;
        record->fadeUpTime = fade;
        record->fadeDownTime = fade;
        record->followTime = follow;
        record->linkCue = link;
        return record;
    };
    struct TimingCase {
        int type;
        float fade;
        float follow;
        const char *timing;
    };
    // A zero fade or follow time is left out, and the follow time stands in brackets: 3 and 2.5
    // give "3 (2.5)", 0 and 2.5 give "(2.5)". Type 7 shows no times even when it has them.
    const TimingCase timings[] = {
        {0, 0, 0, ""},     {0, 0, 2.5f, "(2.5)"}, {0, 3, 0, "3"}, {0, 3, 2.5f, "3 (2.5)"},
        {2, 1.5f, 0, "1.5"}, {2, 0, 4, "(4)"},  {7, 3, 2.5f, ""},
    };
    for (const TimingCase &c : timings)
        EXPECT_EQ(text(cue(c.type, c.fade, c.follow), 3), c.timing) << c.type << " " << c.fade << " " << c.follow;
    auto uneven = cue(0, 3, 0);
    uneven->fadeDownTime = 5;
    uneven->fadeUpDelay = 1;
    // The expected text comes from the same conversion, so this checks that the cell hands over
    // all of the record's times, not how they are written.
    EXPECT_EQ(text(uneven, 3), StringConversions::FadeTimeString(uneven->fadeTimes()));

    auto stream = cue(1, 3, 2.5f);
    // The duration counts 40 units to the second: 40 * 150 is 150 seconds, shown as 00:02:30.00.
    // The fade and follow times set above do not appear for this type.
    stream->streamDuration = 40 * 150;
    EXPECT_EQ(text(stream, 3), "00:02:30.00");

    // Only -1 means that there is no link. Zero is a cue number like 150 and goes through the
    // number conversion.
    EXPECT_EQ(text(cue(0, 0, 0, -1), 4), "");
    EXPECT_EQ(text(cue(0, 0, 0, 150), 4), "1.5");
    EXPECT_EQ(text(cue(0, 0, 0, 0), 4), StringConversions::CueNumberFromID(0));

    auto named = cue(0, 0, 0);
    named->name = "Opening";
    named->rules = {"a", "b"};
    EXPECT_EQ(text(named, 2), "Opening");
    EXPECT_EQ(text(named, 5), "") << "the extras are painted, not written";
    EXPECT_EQ(text(named, 1), "00000150/-1");
    // A new number replaces the -1 after the slash while the part before it keeps the old one, so
    // the row can still be found by its present number.
    named->newResID = 300;
    EXPECT_EQ(text(named, 1), "00000150/300");

    // Unread: nothing but the key.
    named->valid = false;
    for (int column : {2, 3, 4, 5})
        EXPECT_EQ(text(named, column), "") << column;
    EXPECT_EQ(text(named, 1), "00000150/300");
}

TEST_F(CuesEditorRowsTest, RefreshingARowKeepsItsLiveTextUnlessTheRecordIsUnread)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    auto cue = std::make_shared<CueResource>(100);
    cue->valid = true;
    cue->name = "Opening";
    // The row's record is swapped for one made here, so the test can change it and see what
    // RefreshRow() takes from it.
    list->rowData(0)->res = cue;
    // The live text is set from outside and is not part of the record, so a refresh could not
    // build it again if it were to clear it.
    list->SetCell(0, 0, "1,2");
    list->RefreshRow(0, false);
    EXPECT_EQ(list->Cell(0, 0), "1,2");
    EXPECT_EQ(list->Cell(0, 2), "Opening");
    cue->valid = false;
    list->RefreshRow(0, false);
    EXPECT_EQ(list->Cell(0, 0), "");
    EXPECT_EQ(list->Cell(0, 2), "");
}

// The ink of each case is centred on x 10.5, whatever its width: 9 to 12 with nothing playing, 6
// to 15 for one disc, 3 to 18 for two.
TEST_F(CuesEditorRowsTest, TheLiveColumnPaintsADiscPerPlaybackCentredOnTheColumn)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    // With a hovered row the cell would show the triangle in place of the discs.
    list->hoverRow = -1;
    const QRgb one = Rgb(BrevantUIHelpers::GetSourceColor(1));
    const QRgb two = Rgb(BrevantUIHelpers::GetSourceColor(2));
    struct Case {
        QString text;
        std::pair<int, int> extent; // of the ink on the centre line
        QList<std::pair<int, QRgb>> pixels;
    };
    // In the last case the number has 0x40000000 added to it: the disc keeps the colour of
    // playback 1 at its rim (x 7 and 14) but has 0x333333 in its middle, the same grey as the
    // column's background.
    const Case cases[] = {
        {"", {9, 12}, {{11, qRgb(0x44, 0x44, 0x44)}}},
        {"1", {6, 15}, {{7, one}, {11, one}, {15, one}}},
        {"1,2", {3, 18}, {{4, one}, {8, one}, {14, two}, {18, two}}},
        {QString::number(0x40000000 + 1), {6, 15}, {{7, one}, {11, qRgb(0x33, 0x33, 0x33)}, {14, one}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        list->SetCell(0, 0, c.text);
        const QImage image = PaintCell(page, 0, 0);
        EXPECT_EQ(InkExtent(image, 8), c.extent);
        for (const auto &[x, colour] : c.pixels)
            EXPECT_EQ(image.pixel(x, 8) | 0xFF000000u, colour | 0xFF000000u) << "x " << x;
    }
}

TEST_F(CuesEditorRowsTest, TheHoverTriangleTakesTheDevicesPlaybackAndHalvesItsBrightnessWhilePressed)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    SetUpContext(*device).playback = 2; // the device addresses playback 3
    list->hoverRow = 0;
    list->hoverDeadZone.reset();
    const QPolygon triangle = Polygons::PlaybackTriangle(11, 8);
    // The mean of a triangle's corners lies inside it, away from the edges, so the pixel sampled
    // there has the plain fill colour.
    QPoint inside;
    for (const QPoint &corner : triangle)
        inside += corner;
    inside /= triangle.size();

    list->hoverInButton = false;
    const QColor lit = BrevantUIHelpers::GetSourceColor(3);
    EXPECT_EQ(PaintCell(page, 0, 0).pixel(inside) | 0xFF000000u, Rgb(lit));

    list->hoverInButton = true;
    // Compared as HSV because pressing may change the value only: hue and saturation stay. The
    // small tolerances take up rounding on the way through 8-bit RGB.
    const QColor pressed = QColor(PaintCell(page, 0, 0).pixel(inside)).toHsv();
    EXPECT_NEAR(pressed.hsvHue(), lit.toHsv().hsvHue(), 2);
    EXPECT_NEAR(pressed.hsvSaturation(), lit.toHsv().hsvSaturation(), 2);
    EXPECT_NEAR(pressed.value(), lit.toHsv().value() / 2, 1);

    // Right after a release the row shows its discs again until the mouse has moved on.
    list->hoverDeadZone = QPoint(5, 5);
    // The row is still the hovered one and the button still counts as pressed, so the dead zone
    // alone brings the discs back. The empty text then gives the grey dot at x 11.
    list->SetCell(0, 0, "");
    EXPECT_EQ(PaintCell(page, 0, 0).pixel(11, 8) | 0xFF000000u, qRgb(0x44, 0x44, 0x44) | 0xFF000000u);
}

TEST_F(CuesEditorRowsTest, NumbersReadAsTheUserWritesThemGreyWhileLoadingAndOrangeWhenUnread)
{
    CuesEditorPanel *page = ListedCues({"1.50.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    QVResourceListRowDataPtr row = list->rowData(0);
    // The reference image has the same size, settings and text position as the painted cell, so
    // the two can be compared as whole images.
    const auto drawn = [&](const QString &text) {
        QImage image(60, 17, QImage::Format_ARGB32);
        image.fill(Qt::white);
        platform::Graphics g(&image);
        g.SetAntiAlias(false);
        g.SetDrawingColor(Qt::black);
        g.DrawText(text, 2, 12);
        return image;
    };
    const auto painted = [&] { return PaintCell(page, 0, 1, 60, 17, 2, 12); };

    // Both are needed for black text: a loading row is drawn grey and an unread one orange, and
    // neither would match the black reference.
    row->loading = false;
    row->res->valid = true;
    struct Case {
        int64_t id;
        int64_t pending;
        const char *shown;
    };
    // The ids count hundredths and trailing zeros are dropped: 125 reads "1.25", 150 "1.5", 200
    // "2". A pending number is shown instead of the old one, in brackets: 1275 reads "(12.75)".
    const Case cases[] = {{150, -1, "1.5"}, {125, -1, "1.25"}, {200, -1, "2"}, {150, 300, "(3)"}, {150, 1275, "(12.75)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // Only the cell's text changes between the cases while the record stays the same, so the
        // number painted has to come from the text.
        list->SetCell(0, 1, QStringLiteral("%1/%2").arg(c.id, 8, 10, QLatin1Char('0')).arg(c.pending));
        EXPECT_EQ(painted(), drawn(c.shown));
    }

    list->SetCell(0, 1, "00000150/-1");
    // The record is still valid here, so loading by itself turns the number grey.
    row->loading = true;
    EXPECT_TRUE(InkedIn(painted(), QColor(0xBB, 0xBB, 0xBB)));
    row->loading = false;
    row->res->valid = false;
    EXPECT_TRUE(InkedIn(painted(), QColor(0xFF, 0x80, 0x00)));

    // In a zone's page a preset's number is its own.
    server.WriteFile("shows/Demo/presets/Stage/7.preset", CueResource(7).StringValue());
    CuesEditorPanel *stage = Show("Stage", "Presets");
    ASSERT_TRUE(waitUntil([&] { return stage->ObjectList()->ListCount() == 1; }));
    stage->ObjectList()->rowData(0)->loading = false;
    stage->ObjectList()->rowData(0)->res->valid = true;
    // A preset's id is not taken as hundredths: 7 reads "7", where the cue list's rule would make
    // it 0.07.
    EXPECT_EQ(PaintCell(stage, 0, 1, 60, 17, 2, 12), drawn("7"));
}

TEST_F(CuesEditorRowsTest, TheExtrasShowTheRuleCountOnlyOnceTheRecordIsRead)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListRowDataPtr row = page->ObjectList()->rowData(0);
    auto cue = std::dynamic_pointer_cast<CueResource>(row->res);
    ASSERT_TRUE(cue);
    const auto painted = [&] { return PaintCell(page, 0, 5, 80, 17, 2, 12); };
    row->loading = false;
    cue->valid = true;
    EXPECT_EQ(ColoursOf(painted()), QSet<QRgb>({0xFFFFFFFFu})) << "no rules, nothing";
    cue->rules = {"a"};
    const QImage oneRule = painted();
    EXPECT_GT(ColoursOf(oneRule).size(), 1);
    cue->rules = {"a", "b"};
    const QImage twoRules = painted();
    EXPECT_NE(twoRules, oneRule);
    // The second count is expected to be wider because of the plural "s", so this fails if the
    // word stays singular.
    EXPECT_GT(InkExtent(twoRules, 8).second, InkExtent(oneRule, 8).second) << "\" rules\" is longer";
    // The record is still valid and still has its two rules, so it is the loading flag alone that
    // hides the count.
    row->loading = true;
    EXPECT_EQ(ColoursOf(painted()), QSet<QRgb>({0xFFFFFFFFu})) << "a row being loaded shows no count";
}

TEST_F(CuesEditorRowsTest, TheLiveColumnsBackgroundIsAlwaysDark)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    QImage image(30, 17, QImage::Format_ARGB32);
    image.fill(Qt::white);
    platform::Graphics g(&image);
    EXPECT_TRUE(list->CellBackgroundPaint(g, 0, 0));
    EXPECT_EQ(ColoursOf(image), QSet<QRgb>({0xFF333333u}));
    // The image is made white again so that the last check also proves that a call returning false
    // has painted nothing.
    image.fill(Qt::white);
    EXPECT_FALSE(list->CellBackgroundPaint(g, 0, 1)) << "other columns as the list paints them";
    EXPECT_FALSE(list->CellBackgroundPaint(g, 1, 0)) << "below the last row";
    EXPECT_EQ(ColoursOf(image), QSet<QRgb>({0xFFFFFFFFu}));
}

TEST_F(CuesEditorRowsTest, TheListsMenuOffersADuplicateOnlyForASelectedRow)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    platform::ContextualMenu menu;
    // Without a selection the item stays in the menu but is disabled, so the menu keeps its shape.
    list->SetListIndex(-1);
    EXPECT_TRUE(list->ConstructContextualMenu(menu, 3, 3));
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu.At(0).text, QString::fromUtf8("Duplicate Cue\u2026"));
    EXPECT_FALSE(menu.At(0).enabled);
    platform::ContextualMenu again;
    list->SetListIndex(0);
    EXPECT_TRUE(list->ConstructContextualMenu(again, 3, 3));
    EXPECT_TRUE(again.At(0).enabled);

    platform::ContextualMenu presets;
    CuesEditorPanel *stage = Show("Stage", "Presets");
    stage->ObjectList()->ConstructContextualMenu(presets, 3, 3);
    EXPECT_EQ(presets.At(0).text, QString::fromUtf8("Duplicate Preset\u2026"));
}

// The pointer moves over the live column of the list's first row and right-clicks there; where the
// click landed on the screen.
QPoint RightClickLiveColumn(QVResourceListBox *list)
{
    const QPoint at = UserChoices::ListRowPoint(list, 0, 4);
    QTest::mouseMove(list->viewport(), at + QPoint(2, 2)); // Qt drops a move to where the pointer already is
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The popup's position is in screen coordinates, so the point is mapped before it is handed
    // back for comparison.
    return list->viewport()->mapToGlobal(at);
}

TEST_F(CuesEditorRowsTest, TheLiveColumnsMenuListsThePlaybacksOrTheLevels)
{
    CuesEditorPanel *page = ListedCues({"1.00.cue"}, 1);
    ASSERT_TRUE(page);
    // The show's configuration has to be there before the test replaces it, or a late first load
    // could overwrite the playback count set below.
    ASSERT_TRUE(waitUntil([&] { return window->config() != nullptr; }));
    ScriptedUi &ui = ScriptedUi::Instance();

    window->UpdateShowConfig("dmx = { playbackCount = 3; };\n");
    const QPoint clicked = RightClickLiveColumn(page->ObjectList());
    ASSERT_EQ(ui.popups.size(), 1);
    QStringList texts;
    for (const platform::PopupEntry &entry : ui.popups.last().entries) {
        texts << entry.text;
        EXPECT_EQ(entry.icon.size(), QSize(16, 16));
    }
    EXPECT_EQ(texts, QStringList({"Playback 1", "Playback 2", "Playback 3"}));
    EXPECT_EQ(ui.popups.last().position, clicked);
    // The icon's triangle is the playback's colour.
    const QImage icon = ui.popups.last().entries.at(1).icon;
    // Source colours count from 1 and entries from 0, so the entry at index 1, "Playback 2",
    // carries colour 2.
    EXPECT_TRUE(ColoursOf(icon).contains(Rgb(BrevantUIHelpers::GetSourceColor(2))));

    // This configuration names no playback count. The popup is still asked for, with an empty
    // list, and there is no beep.
    window->UpdateShowConfig("dmx = { universeCount = 1; };\n");
    RightClickLiveColumn(page->ObjectList());
    ASSERT_EQ(ui.popups.size(), 2);
    EXPECT_TRUE(ui.popups.last().entries.isEmpty()) << "no playbacks, no items";
    EXPECT_EQ(ui.beeps, 0);

    server.WriteFile("shows/Demo/presets/Stage/1.preset", CueResource(1).StringValue());
    CuesEditorPanel *stage = Show("Stage", "Presets");
    ASSERT_TRUE(waitUntil([&] { return stage->ObjectList()->ListCount() == 1; }));
    RightClickLiveColumn(stage->ObjectList());
    ASSERT_EQ(ui.popups.size(), 3);
    texts.clear();
    for (const platform::PopupEntry &entry : ui.popups.last().entries)
        texts << entry.text;
    // A zone's page offers levels in steps of ten instead of playbacks, with "On" and "Off" in
    // place of 100% and 0%.
    EXPECT_EQ(texts, QStringList({"On", "90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%", "10%", "Off"}));
}

} // namespace
