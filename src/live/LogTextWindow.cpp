/*
 * Takes one line of text and hands it on through the AddLog signal; it sends nothing to the device
 * itself. Typing only decides whether Add is enabled, and the characters are checked when Add is
 * pressed. IsLoggable offers the same check to receivers of the text, so the two must keep using
 * one rule, or a text accepted here could be turned down there.
 */
#include "live/LogTextWindow.h"

#include <QLabel>

#include "controls/SuperPushButton.h"
#include "platform/Anchors.h"
#include "platform/TextField.h"
#include "panels/UnsendableText.h"

LogTextWindow::LogTextWindow(QWidget *parent) : QDialog(parent)
{
    using platform::Anchors;
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add log Text"));
    resize(400, 120);
    setMinimumSize(64, 64);

    Caption = new QLabel(QStringLiteral("Add text to the system log:"), this);
    Caption->setGeometry(20, 14, 360, 20);
    Anchors::Lock(Caption, Anchors::Left | Anchors::Top | Anchors::Right);

    StringField = new platform::TextField(this);
    StringField->setObjectName(QStringLiteral("StringField"));
    StringField->setGeometry(20, 46, 360, 22);
    Anchors::Lock(StringField, Anchors::Left | Anchors::Top | Anchors::Right);
    connect(StringField, &platform::TextField::TextChange, this, [this] { StringField_TextChange(); });

    CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(208, 80, 80, 20);
    CancelButton->setAutoDefault(false);
    Anchors::Lock(CancelButton, Anchors::Right | Anchors::Bottom);
    connect(CancelButton, &platform::PushButton::Action, this, [this] { close(); });

    AddButton = new SuperPushButton(QStringLiteral("Add"), this);
    AddButton->setGeometry(300, 80, 80, 20);
    AddButton->setDefault(true);
    // The field starts empty and no TextChange has come yet, so the first state is set by hand.
    AddButton->setEnabled(false);
    Anchors::Lock(AddButton, Anchors::Right | Anchors::Bottom);
    connect(AddButton, &platform::PushButton::Action, this, [this] { AddButton_Action(); });

    // Tab goes from the field to Add first, although Cancel stands to its left.
    setTabOrder(StringField, AddButton);
    setTabOrder(AddButton, CancelButton);
    StringField->setFocus();
}

bool LogTextWindow::IsLoggable(const QString &text)
{
    // FirstRefused yields the first offending character, or nothing when the text passes.
    return !UnsendableText::FirstRefused(text, UnsendableText::Rule::QuotesEscapesAndControls);
}

void LogTextWindow::StringField_TextChange()
{
    // Only emptiness counts here: a single space enables the button.
    AddButton->setEnabled(!StringField->text().isEmpty());
}

void LogTextWindow::AddButton_Action()
{
    // One copy serves the check and the signal, so what was checked is what goes out.
    const QString text = StringField->text();
    // Between quotes a quote would end the text and the rest would run as a command; the sheet stays
    // with the text, to be mended.
    if (const std::optional<QChar> refused =
            UnsendableText::FirstRefused(text, UnsendableText::Rule::QuotesEscapesAndControls)) {
        UnsendableText::Tell(this, QStringLiteral("The text was not added to the log."), QStringLiteral("The text"),
                             *refused);
        return;
    }
    emit AddLog(text);
    close();
}
