#include "app/ClosingSheet.h"

#include <QFont>
#include <QLabel>

#include "controls/SuperPushButton.h"

ClosingSheet::ClosingSheet(QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mMessage(new QLabel(this)), mExplanation(new QLabel(this)), mCloseButton(new SuperPushButton(QString(), this)),
      mKeepButton(new SuperPushButton(QString(), this))
{
    setObjectName(QStringLiteral("ClosingSheet"));
    setWindowTitle(QStringLiteral("Closing"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(440, 156);

    mMessage->setObjectName(QStringLiteral("MessageLabel"));
    mMessage->setGeometry(20, 14, 400, 36);
    mMessage->setWordWrap(true);
    mMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = mMessage->font();
    bold.setBold(true);
    mMessage->setFont(bold);

    mExplanation->setObjectName(QStringLiteral("ExplanationLabel"));
    mExplanation->setGeometry(20, 56, 400, 58);
    mExplanation->setWordWrap(true);
    mExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mCloseButton->setObjectName(QStringLiteral("CloseButton"));
    mCloseButton->setGeometry(186, 122, 120, 22);
    mCloseButton->setAutoDefault(false);
    mKeepButton->setObjectName(QStringLiteral("KeepButton"));
    mKeepButton->setGeometry(316, 122, 104, 22);
    // Losing what was not stored is never what Return does.
    mKeepButton->setDefault(true);

    connect(mCloseButton, &SuperPushButton::Action, this, &QDialog::accept);
    connect(mKeepButton, &SuperPushButton::Action, this, &QDialog::reject);
}

void ClosingSheet::ShowWaiting(const QString &message, const QString &explanation, bool quitting)
{
    mAsking = false;
    Show(message, explanation, quitting);
}

void ClosingSheet::ShowQuestion(const QString &message, const QString &explanation, bool quitting)
{
    mAsking = true;
    Show(message, explanation, quitting);
    // The failure told before the question took the keys; Return and Escape answer the question.
    raise();
    activateWindow();
    mKeepButton->setFocus();
}

void ClosingSheet::Show(const QString &message, const QString &explanation, bool quitting)
{
    mMessage->setText(message);
    mExplanation->setText(explanation);
    mCloseButton->setText(quitting ? QStringLiteral("Quit Anyway") : QStringLiteral("Close Anyway"));
    mKeepButton->setText(quitting ? QStringLiteral("Don't Quit") : QStringLiteral("Don't Close"));
}
