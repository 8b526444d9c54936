/*
 * Drives single parts of a rule line directly, mostly without a laid-out view. A test makes a part
 * with one of the QVRulePart factories, gives it a place by hand or by drawing it, and then calls
 * its mouse, key, hover or menu methods. A choice or typed text ends up in the parameter of the
 * phrase the part was made for, and the view reports it through UserChanged, with true for a menu
 * choice or an added row and false for typing. The drawing tests read widths and pixels back after
 * Draw.
 */
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "controls/rules/QVRulePart.h"
#include "controls/rules/QVRuleView.h"
#include "controls/rules/RuleScriptEditor.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"

namespace {

// In rule text, character 29 parts the sections for whenever, conditions and actions, and
// character 31 parts the parameters inside a phrase.
const QString GS(QChar(29));
const QString US(QChar(31));

// A view showing one rule, with its user changes counted.
struct RuleViewFixture {
    // Two section separators in a row leave the conditions empty. The rule is declared before the
    // view, so it is destroyed after the view that points to it.
    QVRule rule{"W:121" + US + "5" + US + "2" + GS + GS + "T:901" + US + "GO 1"};
    QVRuleView view;
    QList<bool> changes;

    RuleViewFixture()
    {
        view.resize(600, 200);
        view.setRule(&rule);
        // The handler keeps the address of this fixture, so a fixture must not be copied or moved
        // while its view lives.
        QObject::connect(&view, &QVRuleView::UserChanged, [this](bool relayout) { changes.append(relayout); });
    }

    // Places every part as a paint would.
    void Layout()
    {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QImage rendered = view.Render();
        (void)rendered;
    }
};

// Makes a menu for parameter 1 and places it by hand at 10 to 70 across and 10 to 30 down, so
// presses can hit it without a drawing pass.
std::shared_ptr<QVRulePart> PlacedMenu(QVRuleView &view, QVRulePhrase &phrase, const QString &definition,
                                       int64_t variation = 0)
{
    auto part = QVRulePart::MakeMenu(&view, &phrase, 1, definition, variation);
    part->x = 10;
    part->y = 10;
    part->width = 60;
    part->height = 20;
    return part;
}

// The ids do not follow the line order: "Is Released" is at position 2 but has id 0.
const QString kStates = "1|Is Pressed\n2|Is Held\n0|Is Released";

} // namespace

TEST(QVRulePartMenu, MarksTheValueAndChangesOnlyOnANewChoice)
{
    RuleViewFixture f;
    QVRulePhrase &phrase = f.rule.whenever; // 121, 5, 2
    // The menu takes its value from parameter 1 when it is made, so the phrase has to be set
    // first.
    phrase.param = {"121", "2"};
    auto part = PlacedMenu(f.view, phrase, kStates);
    EXPECT_EQ(part->value, "2");
    EXPECT_EQ(part->StringForMenuItemID(2), "Is Held");

    auto built = part->BuildMenu(part->value);
    ASSERT_EQ(built.Count(), 3);
    EXPECT_FALSE(built.At(0).checked);
    EXPECT_TRUE(built.At(1).checked);

    ScriptedUi &ui = ScriptedUi::Instance();
    // Position 2 has id 0, and it is the id that is written to the phrase.
    ui.popupAnswers.enqueue(2); // "Is Released"
    EXPECT_TRUE(part->MouseDown(15, 15));
    EXPECT_EQ(phrase.param.value(1), "0");
    EXPECT_EQ(f.changes, QList<bool>{true});

    // A fresh part starts from the stored "0", so choosing position 2 again is no change and
    // brings no second report.
    auto again = PlacedMenu(f.view, phrase, kStates);
    ui.popupAnswers.enqueue(2); // the same value again
    EXPECT_TRUE(again->MouseDown(15, 15));
    EXPECT_EQ(f.changes.size(), 1);
}

TEST(QVRulePartMenu, EmptyValueOpensWithNothingMarked)
{
    RuleViewFixture f;
    // The trailing separator gives the phrase a parameter 1 that exists but is empty. Without it
    // the factory would throw.
    QVRulePhrase phrase("W:121" + US);
    auto part = PlacedMenu(f.view, phrase, kStates);
    EXPECT_TRUE(part->MouseDown(10, 10)); // edges count
    ASSERT_EQ(ScriptedUi::Instance().CountOf("popup"), 1);
    EXPECT_TRUE(f.changes.isEmpty());
    // No line has this id, so no item may be marked.
    const platform::ContextualMenu built = part->BuildMenu("-999");
    for (const auto &item : built.Items())
        EXPECT_FALSE(item.checked);
    // The right edge is at 10 + 60 = 70, so 71 is the first column outside.
    EXPECT_FALSE(part->MouseDown(71, 10));
}

TEST(QVRulePartMenu, DefinitionLinesGetTheirIds)
{
    RuleViewFixture f;
    QVRulePhrase phrase("T:1" + US + "1");
    auto plain = PlacedMenu(f.view, phrase, "A\nB\nC");
    EXPECT_EQ(plain->StringForMenuItemID(1), "B");
    EXPECT_EQ(plain->StringForMenuItemID(7), "");

    auto withSeparator = PlacedMenu(f.view, phrase, "5|Five\n-\n|Two\nx|Three");
    EXPECT_EQ(withSeparator->StringForMenuItemID(5), "Five");
    EXPECT_EQ(withSeparator->StringForMenuItemID(-1), "-");
    EXPECT_EQ(withSeparator->StringForMenuItemID(1), "");
    EXPECT_EQ(withSeparator->StringForMenuItemID(2), "Two");
    EXPECT_EQ(withSeparator->StringForMenuItemID(3), "Three");
}

TEST(QVRulePartMenu, TextValuedMenuComparesIgnoringCase)
{
    RuleViewFixture f;
    QVRulePhrase phrase("T:942" + US + "beta");
    // A text-valued menu stores the label instead of an id, so "beta" marks the line "Beta".
    auto part = PlacedMenu(f.view, phrase, "Alpha\nBeta\nGamma", QVRulePart::kTextValued);
    auto built = part->BuildMenu(part->value);
    EXPECT_TRUE(built.At(1).checked);
    // "Beta" differs from the stored "beta" only in case, which counts as the same choice, so
    // nothing is written or reported.
    ScriptedUi::Instance().popupAnswers.enqueue(1);
    part->MouseDown(15, 15);
    EXPECT_TRUE(f.changes.isEmpty());
    ScriptedUi::Instance().popupAnswers.enqueue(2);
    part->MouseDown(15, 15);
    EXPECT_EQ(phrase.param.value(1), "Gamma");
}

TEST(QVRulePartMenu, PrebuiltMenuAnswersForItsItems)
{
    RuleViewFixture f;
    QVRulePhrase phrase("T:910" + US + "3");
    auto menu = std::make_shared<platform::ContextualMenu>();
    menu->Append("Stack 1", QVariant::fromValue<qlonglong>(1));
    menu->Append("Stack 3", QVariant::fromValue<qlonglong>(3), false);
    auto part = QVRulePart::MakeMenu(&f.view, &phrase, 1, menu, 0);
    EXPECT_EQ(part->StringForMenuItemID(3), "Stack 3");
    // An id that a prebuilt menu does not have gives "?", while a menu made from text gives an
    // empty string.
    EXPECT_EQ(part->StringForMenuItemID(9), "?");
    EXPECT_TRUE(part->BuildMenu("3").At(1).checked);
}

TEST(QVRulePart, RowButtonActsOnlyWhenReleasedInside)
{
    RuleViewFixture f;
    // Row -1 is the first action. Rows of conditions count up from 1, and row 0 is the whenever
    // line.
    auto button = QVRulePart::MakeRowButton(&f.view, -1, QVRulePart::Then, "901");
    button->x = 100;
    button->y = 10;
    button->width = 48;
    button->height = 20;
    EXPECT_FALSE(button->visible);

    // The press is taken although the button is not visible; visibility matters for drawing and
    // hovering, not here. From now until the release the view keeps the button in trackPart.
    EXPECT_TRUE(button->MouseDown(110, 15));
    EXPECT_EQ(f.view.trackPart, button);
    // The button ends at 100 + 48 = 148, so 300 is outside. The highlight goes, but tracking goes
    // on until the release.
    button->MouseDrag(300, 15);
    EXPECT_FALSE(button->highlighted);
    button->MouseUp(300, 15);
    EXPECT_EQ(f.view.trackPart, nullptr);
    EXPECT_EQ(f.rule.actions.size(), 1);

    button->MouseDown(110, 15);
    button->MouseUp(110, 15);
    EXPECT_EQ(f.rule.actions.size(), 2); // Then adds an action
    EXPECT_EQ(f.view.trackPart, nullptr);
    EXPECT_EQ(f.changes, QList<bool>{true});
}

TEST(QVRulePart, RowButtonShowsOnItsLine)
{
    RuleViewFixture f;
    auto button = QVRulePart::MakeRowButton(&f.view, 1, QVRulePart::Delete, {});
    button->x = 100;
    button->y = 40;
    button->width = 16;
    button->height = 20;
    // Only the height counts for hovering: the line spans 40 to 60, so 50 shows the button and 80
    // hides it again.
    EXPECT_TRUE(button->TestHover(10, 50)); // on the line, not over the button
    EXPECT_TRUE(button->visible);
    EXPECT_FALSE(button->TestHover(10, 80));
    EXPECT_FALSE(button->visible);
}

TEST(QVRulePart, ScriptButtonTestsWithOptionAndEditsWithout)
{
    RuleViewFixture f;
    QVRulePhrase &action = f.rule.actions[0];
    auto button = QVRulePart::MakeScriptButton(&f.view, &action, 1);
    button->x = 10;
    button->y = 10;
    button->width = 80;
    button->height = 20;
    QStringList tested;
    button->TestScript = [&](const QString &script) {
        tested << script;
        return true;
    };
    // Opening the editor is the view's; here it only has to be asked.
    RuleScriptEditor::Factory previous = RuleScriptEditor::InstallFactory([](const RuleScriptEditor::Placement &) {
        // The factory gives no editor, so no window can open during this test.
        return nullptr;
    });

    // The part reads the modifier keys from the shared ScriptedUi, so they have to be put back
    // afterwards or later tests would see them held.
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    button->MouseDown(20, 15);
    button->MouseUp(20, 15);
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    EXPECT_EQ(tested, QStringList{"GO 1"});
    EXPECT_EQ(f.view.EditorPart(), nullptr);
    // The factory is shared by the whole process, so the earlier one has to be installed again.
    RuleScriptEditor::InstallFactory(previous);
}

TEST(QVRulePart, FactoriesFailForAMissingParameter)
{
    RuleViewFixture f;
    // The phrase has parameters 0 and 1 only, so index 2 is already missing.
    QVRulePhrase phrase("T:910" + US + "1");
    EXPECT_THROW(QVRulePart::MakeTextField(&f.view, &phrase, 2), QVRulePart::MissingParameter);
    EXPECT_THROW(QVRulePart::MakeMenu(&f.view, &phrase, 2, QString("1|A"), 0), QVRulePart::MissingParameter);
    EXPECT_THROW(QVRulePart::MakeScriptButton(&f.view, &phrase, 5), QVRulePart::MissingParameter);
    EXPECT_EQ(QVRulePart::MakeTextField(&f.view, &phrase, 1)->value, "1");
}

TEST(QVRulePart, CaptionTakesAPressAndSpacerDoesNot)
{
    RuleViewFixture f;
    auto caption = QVRulePart::MakeStaticText(&f.view, "THEN", 1, true);
    caption->width = 30;
    caption->height = 20;
    EXPECT_TRUE(caption->MouseDown(5, 5));
    // The spacer has its width of 30 from the factory, so the same point lies within it and is
    // still declined.
    auto spacer = QVRulePart::MakeSpacer(&f.view, 30);
    spacer->height = 20;
    EXPECT_FALSE(spacer->MouseDown(5, 5));
    EXPECT_TRUE(f.changes.isEmpty());
}

TEST(QVRulePart, TypingIntoATextField)
{
    RuleViewFixture f;
    QVRulePhrase &phrase = f.rule.whenever;
    phrase.param = {"121", "12"};
    auto field = QVRulePart::MakeTextField(&f.view, &phrase, 1);
    field->x = field->y = 0;
    field->width = 40;
    field->height = 20;

    // With nothing selected, a typed character goes to the end: "12" becomes "123".
    field->selectAllText = false;
    f.view.setFocusPart(field);
    field->KeyDown("3");
    EXPECT_EQ(phrase.param[1], "123");
    field->KeyDown(platform::Keys::Key(platform::Keys::Backspace));
    EXPECT_EQ(phrase.param[1], "12");
    EXPECT_EQ(f.changes, (QList<bool>{false, false}));

    field->MouseDown(1, 1); // gaining the focus selects everything
    // All of "12" is selected, so the key replaces it instead of adding to it.
    field->KeyDown("7");
    EXPECT_EQ(phrase.param[1], "7");
    field->KeyDown(platform::Keys::Key(platform::Keys::Backspace));
    EXPECT_EQ(phrase.param[1], "");
    field->KeyDown(platform::Keys::Key(platform::Keys::Left));
    EXPECT_EQ(phrase.param[1], "");
    field->KeyDown(platform::Keys::Key(platform::Keys::Return));
    EXPECT_EQ(f.view.focusPart(), nullptr);

    // The field types into its own value and not into the phrase, so both have to be set to the
    // same text.
    phrase.param[1] = "a";
    field->value = "a";
    field->selectAllText = true;
    int before = int(f.changes.size());
    field->KeyDown("A"); // a change of letter case is a change
    EXPECT_EQ(phrase.param[1], "A");
    EXPECT_EQ(int(f.changes.size()), before + 1);
}

TEST(QVRulePartDrawing, MenuWidthAndHueFollowValueAndPhrase)
{
    RuleViewFixture f;
    QImage image(400, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    platform::Graphics g(&image);

    // Parameter 1 exists but is empty, so the menu shows the prompt "Choose…" in italics.
    QVRulePhrase then("T:901" + US);
    auto empty = QVRulePart::MakeMenu(&f.view, &then, 1, QString("A\nB"), 0);
    empty->Draw(g, 10, 10);
    EXPECT_FALSE(g.Italic()); // switched off again
    // The menu measured its prompt in italics, so the comparison has to measure in italics too.
    // The other 16 are the room around the text.
    g.SetItalic(true);
    EXPECT_EQ(empty->width, int64_t(g.TextWidth(QStringLiteral("Choose\u2026"))) + 16);
    g.SetItalic(false);
    EXPECT_EQ(empty->height, 20);

    QVRulePhrase whenever("W:121" + US + "1");
    auto purple = QVRulePart::MakeMenu(&f.view, &whenever, 1, kStates, 0);
    purple->Draw(g, 100, 10);
    QColor fill = image.pixelColor(int(purple->x + purple->width / 2), 12);
    // Hue runs from 0 to 1 round the colour circle: 0.8 is 288 degrees, a purple, for a whenever
    // phrase. The action below gives 0.3, or 108 degrees, a green.
    EXPECT_NEAR(fill.hsvHueF(), 0.8, 0.02);

    auto green = QVRulePart::MakeMenu(&f.view, &then, 0, QString("901|Perform Script"), 0);
    green->Draw(g, 10, 35);
    EXPECT_NEAR(image.pixelColor(int(green->x + green->width / 2), 37).hsvHueF(), 0.3, 0.02);

    // Pressing raises the saturation until the pop-up closes.
    green->highlighted = true;
    green->Draw(g, 10, 35);
    EXPECT_NEAR(image.pixelColor(int(green->x + green->width / 2), 37).hsvSaturationF(), 0.6, 0.03);

    QVRulePhrase quick("*:255");
    auto none = QVRulePart::MakeMenu(&f.view, &quick, 0, QString("255|None\n1|Turn On"), 0);
    none->Draw(g, 200, 35);
    QColor red = image.pixelColor(int(none->x + none->width / 2), 37);
    // Red lies where the hue circle closes, so 0.99 is as near to it as 0.01. The smaller of hue
    // and 1 - hue is the distance.
    EXPECT_LT(std::min(red.hsvHueF(), 1.0f - red.hsvHueF()), 0.02);
}

TEST(QVRulePartDrawing, CaptionsTextFieldsAndRowButtons)
{
    RuleViewFixture f;
    QImage image(400, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    platform::Graphics g(&image);

    auto mark = QVRulePart::MakeStaticText(&f.view, "!", 9, false);
    mark->Draw(g, 5, 5);
    // Draw leaves bold switched on in the Graphics object, so whatever is drawn next starts with
    // it.
    EXPECT_TRUE(g.Bold());
    auto name = QVRulePart::MakeStaticText(&f.view, "this button", 5, false);
    name->Draw(g, 30, 5);
    EXPECT_FALSE(g.Underline());

    QVRulePhrase phrase("A:541" + US + "42");
    auto field = QVRulePart::MakeTextField(&f.view, &phrase, 1);
    field->Draw(g, 150, 5);
    EXPECT_EQ(field->width, int64_t(g.TextWidth("42")) + 12);
    EXPECT_EQ(image.pixelColor(150, 6), QColor(0x66, 0x66, 0x66)); // outline corner

    auto hidden = QVRulePart::MakeRowButton(&f.view, 1, QVRulePart::And, {});
    // A deep copy, so that later drawing into image cannot change it.
    QImage before = image.copy();
    hidden->Draw(g, 250, 5);
    // A hidden button still gets its width when drawn, so its place in the line is kept while no
    // pixel changes.
    EXPECT_EQ(hidden->width, 42);
    EXPECT_EQ(image, before);
    hidden->visible = true;
    hidden->Draw(g, 250, 5);
    EXPECT_NE(image, before);
}

TEST(QVRulePartDrawing, ScriptButtonShortensToTheRoomLeft)
{
    RuleViewFixture f;
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    platform::Graphics g(&image);
    QVRulePhrase action("T:901" + US + "GO 1\r\n  WAIT 2  \n\nGO 3 AND A LONG TAIL THAT CANNOT FIT IN THE ROOM");
    auto button = QVRulePart::MakeScriptButton(&f.view, &action, 1);
    button->Draw(g, 10, 10);
    int64_t wide = button->width;
    // The room is that of the 300 wide image, not of the 600 wide view: 300 - 10 - 6 = 284 at
    // most.
    EXPECT_LE(wide, 300 - 10 - 6);
    button->hoverButtonsVisible = true;
    button->Draw(g, 10, 10);
    EXPECT_LT(button->width, wide);
    // With the hover buttons showing, more is kept free at the right: 300 - 10 - 112 = 178 at
    // most.
    EXPECT_LE(button->width, 300 - 10 - 112);

    QVRulePhrase shortOne("T:901" + US + "GO 1\nGO 2");
    auto small = QVRulePart::MakeScriptButton(&f.view, &shortOne, 1);
    small->Draw(g, 10, 10);
    // A line break is drawn as a return arrow and a space, so a script of two lines fits on one.
    EXPECT_EQ(small->width, int64_t(g.TextWidth(QStringLiteral("GO 1\u21A9 GO 2"))) + 16);
}

