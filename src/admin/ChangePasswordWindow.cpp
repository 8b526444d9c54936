/*
 * Lays out the dialog by hand and runs one password request at a time. Text changes lead to
 * ValidateFields, which sets the confirmation mark and decides whether OK is enabled. OK leads to
 * DoSetPassword, whose answer returns through PasswordAnswered: a failure or refusal leaves the
 * window open for another try, while success locks the controls, hands the device its new
 * credential and starts the closing timer. mWaiting and mChanged guard that path, so a second
 * request cannot start while one is pending or after a change. New title text is followed by
 * LayOutTitle, which moves the other controls to fit.
 */
#include "admin/ChangePasswordWindow.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include "admin/AdminControls.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"

namespace {
constexpr int kDesignedWidth = 300;
constexpr int kDesignedHeight = 200;
constexpr int kTitleTop = 14;
constexpr int kTitleMargin = 20;
constexpr int kTitleLineHeight = 20;

QPixmap PasswordMarkPicture(ChangePasswordWindow::Mark mark)
{
    QPixmap picture(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared before anything else, and None
    // returns it blank.
    picture.fill(Qt::transparent);
    if (mark == ChangePasswordWindow::Mark::None)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool good = mark == ChangePasswordWindow::Mark::Good;
    painter.setPen(Qt::NoPen);
    painter.setBrush(good ? QColor(0x2E, 0xA0, 0x43) : QColor(0xD0, 0x21, 0x21));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (good) {
        painter.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
    } else {
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return picture;
}

SuperTextField *MakePasswordField(QWidget *parent, const QString &name, const QRect &bounds)
{
    // 32767 is also QLineEdit's default maximum, so the field adds no tighter limit of its own.
    SuperTextField *field = AdminControls::MakeField(parent, name, bounds, 32767);
    field->setEchoMode(QLineEdit::Password);
    return field;
}
} // namespace

ChangePasswordWindow::ChangePasswordWindow(std::shared_ptr<Brevant> device, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mBrevant(std::move(device))
{
    using AdminControls::MakeLabel;
    setWindowTitle(QStringLiteral("Change Password"));
    setFixedSize(kDesignedWidth, kDesignedHeight);
    mTitleLabel = MakeLabel(this, "TitleLabel", "Password:",
                            {kTitleMargin, kTitleTop, kDesignedWidth - 2 * kTitleMargin, kTitleLineHeight});
    // A message may take more than the one line designed for it.
    mTitleLabel->setWordWrap(true);
    mCurrentLabel = MakeLabel(this, "CurrentLabel", "Current Password:", {20, 46, 120, 20});
    mCurrentField = MakePasswordField(this, "CurrentField", {152, 45, 107, 22});
    mNoneLabel = MakeLabel(this, "NoneLabel", "None", {152, 46, 60, 20}, {false, false, false, 0, "#999999"});
    mNoneLabel->setVisible(false);
    mCurrentIcon = MakeLabel(this, "CurrentIcon", QString(), {270, 48, 16, 16});
    mNewLabel = MakeLabel(this, "NewLabel", "New Password:", {20, 78, 120, 20});
    mNewField = MakePasswordField(this, "NewField", {152, 79, 107, 22});
    mConfirmLabel = MakeLabel(this, "ConfirmLabel", "Confirm Password:", {20, 110, 120, 20});
    mConfirmField = MakePasswordField(this, "ConfirmField", {152, 109, 107, 22});
    mConfirmIcon = MakeLabel(this, "ConfirmIcon", QString(), {270, 112, 16, 16});
    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(108, 160, 80, 20);
    // Buttons in a QDialog are auto-default and would take over Enter when focused. Turning that
    // off here leaves OK as the default button.
    mCancelButton->setAutoDefault(false);
    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(200, 160, 80, 20);
    mOKButton->setDefault(true);
    mOKButton->setEnabled(false);
    setTabOrder(mCurrentField, mNewField);
    setTabOrder(mNewField, mConfirmField);
    setTabOrder(mConfirmField, mCancelButton);
    setTabOrder(mCancelButton, mOKButton);
    SetMark(mCurrentIcon, Mark::None);
    SetMark(mConfirmIcon, Mark::None);
    // The designed positions are recorded after every setGeometry above and before the first
    // LayOutTitle, which moves these controls. A control added below the title must be listed here
    // too, or it stays put when the title wraps.
    for (QWidget *control : std::initializer_list<QWidget *>{mCurrentLabel, mCurrentField, mNoneLabel, mCurrentIcon,
                                                             mNewLabel, mNewField, mConfirmLabel, mConfirmField,
                                                             mConfirmIcon, mCancelButton, mOKButton})
        mBelowTitle.append({control, control->geometry()});

    for (SuperTextField *field : {mCurrentField, mNewField, mConfirmField})
        connect(field, &SuperTextField::TextChange, this, &ChangePasswordWindow::ValidateFields);
    connect(mOKButton, &SuperPushButton::Action, this, &ChangePasswordWindow::DoSetPassword);
    connect(mCancelButton, &SuperPushButton::Action, this, &QDialog::reject);
    mTimer.setSingleShot(true);
    mTimer.setInterval(kAutoCloseMs);
    connect(&mTimer, &QTimer::timeout, this, &QDialog::accept);

    if (mBrevant) {
        mTitleLabel->setText("Password for " + mBrevant->Identity().deviceName + " (" + mBrevant->Address() + "):");
        // Without a password on the device there is nothing to enter, so "None" stands in place of
        // the field. The hidden field stays empty, and that empty text is what DoSetPassword sends
        // as the current password.
        if (!mBrevant->Identity().hasPassword) {
            mCurrentField->setVisible(false);
            mNoneLabel->setVisible(true);
        }
    }
    LayOutTitle();
}

ChangePasswordWindow::~ChangePasswordWindow() = default;

QString ChangePasswordWindow::Credential(const QString &password)
{
    // Base64 is plain ASCII, so fromLatin1 loses nothing. A cleared password still gives a
    // credential, the encoding of "admin:" alone.
    return QString::fromLatin1(("admin:" + password).toUtf8().toBase64());
}

// A child's isVisible() is true only once its window is shown, so the field to focus is chosen
// here and not in the constructor.
void ChangePasswordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    (mCurrentField->isVisible() ? mCurrentField : mNewField)->setFocus(Qt::OtherFocusReason);
}

void ChangePasswordWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // LayOutTitle may change the window's height, which brings another resize event. Reacting to
    // width alone keeps that from laying out again, and the title's wrapping depends only on
    // width.
    if (event->size().width() != event->oldSize().width())
        LayOutTitle();
}

void ChangePasswordWindow::LayOutTitle()
{
    const int width = qMax(1, this->width() - 2 * kTitleMargin);
    const int height = qMax(kTitleLineHeight, mTitleLabel->heightForWidth(width));
    mTitleLabel->setGeometry(kTitleMargin, kTitleTop, width, height);
    // With the designed width of 300 the title gets 260. If its text needs 40 there, extra is 20:
    // the controls move down 20 and the window becomes 220 high. Positions are computed from the
    // recorded ones, so repeated calls do not add up, and a shorter title moves everything back.
    const int extra = height - kTitleLineHeight;
    for (const auto &[control, designed] : std::as_const(mBelowTitle))
        control->move(designed.topLeft() + QPoint(0, extra));
    if (this->height() != kDesignedHeight + extra)
        setFixedHeight(kDesignedHeight + extra);
}

// Keeps the stored mark and the picture in step. Any icon other than mCurrentIcon is taken for the
// confirmation's.
void ChangePasswordWindow::SetMark(QLabel *icon, Mark mark)
{
    (icon == mCurrentIcon ? mCurrentMark : mConfirmMark) = mark;
    icon->setPixmap(PasswordMarkPicture(mark));
}

void ChangePasswordWindow::SetTitle(const QString &text, const QColor &color)
{
    mTitleLabel->setText(text);
    QPalette palette = mTitleLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    mTitleLabel->setPalette(palette);
    // The new text may wrap to a different number of lines, so the layout follows each change.
    LayOutTitle();
}

void ChangePasswordWindow::ValidateFields()
{
    // The mark beside the current password is the device's verdict on an earlier try, so it no
    // longer holds once anything is edited.
    SetMark(mCurrentIcon, Mark::None);
    const QString current = mCurrentField->Text();
    const QString next = mNewField->Text();
    const QString confirm = mConfirmField->Text();
    // A password is compared exactly: a confirmation that differs in case is a different password.
    const bool matches = next == confirm;
    Mark mark = Mark::None;
    bool ok = false;
    // With "abc" as the new password, confirming "abc" gives Good and enables OK, "ab" gives Bad,
    // and an empty confirmation gives no mark yet; both of the latter keep OK disabled.
    if (!next.isEmpty() && matches) {
        mark = Mark::Good;
        ok = true;
    } else if (next.isEmpty()) {
        ok = !current.isEmpty(); // clearing takes the current password
    } else if (!confirm.isEmpty()) {
        mark = Mark::Bad;
    }
    SetMark(mConfirmIcon, mark);
    // The fields stay editable during a request, so an edit must not enable OK again before the
    // answer.
    mOKButton->setEnabled(ok && !mWaiting && !mChanged);
}

void ChangePasswordWindow::SetWaiting(bool waiting)
{
    mWaiting = waiting;
    ValidateFields();
}

void ChangePasswordWindow::DoSetPassword()
{
    if (!mBrevant || mWaiting || mChanged || !mOKButton->isEnabled())
        return;
    // Kept apart from the field, which may be edited before the answer comes; the credential must
    // match what was sent.
    mSentPassword = mNewField->Text();
    // Set before the request goes out, because PasswordAnswered ignores an answer that finds
    // mWaiting false.
    SetWaiting(true);
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the password change of ") + mBrevant->Identity().deviceName);
    reply->answered = [this](const RequestOutcome &outcome) { PasswordAnswered(outcome); };
    mBrevant->RequestSetPassword(mCurrentField->Text(), mSentPassword, reply, 0);
}

void ChangePasswordWindow::PasswordAnswered(const RequestOutcome &outcome)
{
    if (!mWaiting || mChanged)
        return;
    // Cleared before the ValidateFields calls below, which would otherwise leave OK disabled and
    // allow no retry.
    mWaiting = false;
    const QByteArray &text = outcome.page();
    // A successful request with an empty page carries no verdict byte, so it is treated as a
    // failure and explained as a malformed reply. This check also makes text.at(0) below valid.
    if (!outcome.ok() || text.isEmpty()) {
        qCWarning(lcUi) << "Received error" << outcome.code() << "in SetPasswordWindow's request";
        const QString lead = ChangeFailureText(outcome, QStringLiteral("The password was not changed."),
                                               {QStringLiteral("The password"), QStringLiteral("changed")});
        const qint64 why = outcome.ok() ? TransportCodes::MalformedReply : outcome.code();
        SetTitle(lead + u' ' + DeviceErrorText(why), QColor(0xDD, 0, 0));
        ValidateFields();
        return;
    }
    if (quint8(text.at(0)) != 0) {
        // ValidateFields clears the current password's mark, so it has to run before Bad is set.
        ValidateFields();
        SetMark(mCurrentIcon, Mark::Bad);
        SetTitle(QStringLiteral("Password incorrect.  Try again."), QColor(0xDD, 0, 0));
        if (mCurrentField->isVisible()) {
            mCurrentField->setFocus(Qt::OtherFocusReason);
            // With the whole text selected, typing replaces the refused password.
            mCurrentField->selectAll();
        }
        return;
    }
    // From here DoSetPassword refuses to start and ValidateFields keeps OK disabled, whatever else
    // calls them before the window closes.
    mChanged = true;
    SetMark(mCurrentIcon, Mark::Good);
    SetTitle(QStringLiteral("Password changed."), QColor(0, 0, 0));
    for (QWidget *control : std::initializer_list<QWidget *>{mOKButton, mCancelButton, mCurrentField, mNewField,
                                                             mConfirmField})
        control->setEnabled(false);
    // The device now takes only the new password: its file requests carry it from here on.
    if (mBrevant)
        mBrevant->CredentialGiven(Credential(mSentPassword));
    // The timeout accepts the dialog, so callers see a change as Accepted; Cancel rejects it.
    mTimer.start();
}
