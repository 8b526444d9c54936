#include "editors/stations/forms/StationPropertiesPanel.h"

#include "device/DeviceStatus.h"
#include "editors/stations/forms/StationPanelParts.h"

#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <limits>

#include "base/Text.h"
#include "controls/CollapseGroup.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "controls/WarningListCanvas.h"
#include "controls/rules/StackAndZoneLists.h"
#include "core/BrevantUIHelpers.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/forms/ViewportChooserWindow.h"
#include "panels/ConfigRefusal.h"
#include "panels/DeviceCommand.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"
#include "platform/ClickableLabel.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

const QChar kStationRowBreak(13);

QString StationRows(std::initializer_list<const char *> lines)
{
    QStringList rows;
    for (const char *line : lines)
        rows << QString::fromUtf8(line);
    return rows.join(kStationRowBreak);
}

// The link button's picture: a chain link, pressed darker, disabled grey.
QImage StationLinkSprite()
{
    QImage sprite(16, 48, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor looks[3] = {QColor(0x1E, 0x5E, 0xC8), QColor(0x10, 0x38, 0x80), QColor(0xA8, 0xA8, 0xA8)};
    for (int look = 0; look < 3; ++look) {
        const int top = look * 16;
        painter.setPen(QPen(looks[look], 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1.5, top + 5.5, 8, 5), 2.5, 2.5);
        painter.drawRoundedRect(QRectF(6.5, top + 5.5, 8, 5), 2.5, 2.5);
    }
    return sprite;
}


SuperTextField *StationField(QWidget *parent, const char *name, QRect frame, bool numbers)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(frame);
    field->allowNumbersOnly = numbers;
    field->selectAllOnFocus = numbers;
    Anchors::Lock(field, Anchors::Left | Anchors::Top);
    return field;
}

SuperPopupMenu *StationMenu(QWidget *parent, const char *name, QRect frame, const QString &items)
{
    auto *menu = new SuperPopupMenu(parent);
    menu->setObjectName(QLatin1String(name));
    menu->setGeometry(frame);
    menu->itemList = items;
    Anchors::Lock(menu, Anchors::Left | Anchors::Top);
    return menu;
}

CollapseGroup *StationBand(QWidget *parent, const char *name, int top, int height)
{
    auto *group = new CollapseGroup(parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(0, top, 8, height);
    group->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(group, Anchors::Left | Anchors::Top);
    return group;
}

SuperCheckbox *StationCheck(QWidget *parent, const char *name, const QString &caption, QRect frame)
{
    auto *box = new SuperCheckbox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(frame);
    Anchors::Lock(box, Anchors::Left | Anchors::Top);
    return box;
}

SuperPushButton *StationButton(QWidget *parent, const char *name, const QString &caption, QRect frame)
{
    auto *button = new SuperPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    Anchors::Lock(button, Anchors::Left | Anchors::Top);
    return button;
}

// Writes the number a digits-only field spells; an empty field is 0, too many digits the largest.
int64_t StationFieldNumber(const SuperTextField *field)
{
    const QString text = field->Text();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? value : std::numeric_limits<int64_t>::max();
}

struct StationKind {
    int64_t value;
    int64_t driverID;
    const char *style;
    // -1: the count is left as it is.
    int64_t buttonsCap;
    int64_t buttons;
    int64_t contacts;
    int64_t outputs;
    bool addressed;
    bool customOnlyDefaults;
};

const StationKind kStationKinds[] = {
    {1, 1, "Marlowen", 8, -1, 0, 0, true, false},  {2, 1, "Tavel", 6, -1, 0, 0, true, false},
    {3, 4, "Tessel", -1, -1, 2, 2, false, false},   {5, 4, "Custom", -1, -1, 0, 0, false, true},
    {4, 1, "KRX-214", -1, 0, 8, 8, false, false},
};

} // namespace

StationPropertiesPanel::StationPropertiesPanel(StationFormHost *host, QWidget *parent) : StationObjectPanel(host, parent)
{
    setObjectName(QStringLiteral("StationPropertiesPanel"));
    platform::WindowControls::MarkAsContainer(this);
    resize(kDesignWidth, kDesignHeight);
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < StationResource::kIndicatorCount; ++i)
        mOriginalColor.append(QColor(0, 0, 0));
    CreateControls();
    // Menus build their rows and the bands record their rows now, at the design positions.
    platform::WindowControls::OpenControls(this);
}

StationPropertiesPanel::~StationPropertiesPanel() = default;

void StationPropertiesPanel::CreateControls()
{
    if (!platform::Pictures::Exists(QStringLiteral("Link_Sprite")))
        platform::Pictures::Register(QStringLiteral("Link_Sprite"), StationLinkSprite);

    HeadingLabel1 = StationPanelParts::Heading(this, "HeadingLabel1", QStringLiteral("Station"), QRect(12, 8, 332, 20));
    NameLabel = StationPanelParts::Caption(this, "NameLabel", QStringLiteral("Name:"), QRect(36, 72, 72, 20));
    NumberLabel = StationPanelParts::Caption(this, "NumberLabel", QStringLiteral("Number:"), QRect(36, 40, 72, 20));
    NameField = NumberNameFields::MakeNameField(this, QRect(124, 71, 220, 22));
    connect(NameField, &SuperTextField::TextChange, this, &StationPropertiesPanel::NameField_TextChange);
    NumberField = NumberNameFields::MakeNumberField(this, QRect(124, 39, 48, 22));
    connect(NumberField, &SuperTextField::TextChange, this, &StationPropertiesPanel::NumberField_TextChange);
    AddressLabel = StationPanelParts::Caption(this, "AddressLabel", QStringLiteral("Address:"), QRect(36, 200, 72, 20));
    AddressField = StationField(this, "AddressField", {124, 199, 48, 22}, true);
    connect(AddressField, &SuperTextField::TextChange, this, &StationPropertiesPanel::AddressField_TextChange);
    HubIDLabel = StationPanelParts::Caption(this, "HubIDLabel", QStringLiteral("Hub ID:"), QRect(216, 200, 60, 20));
    HubIDField = StationField(this, "HubIDField", {288, 199, 48, 22}, true);
    connect(HubIDField, &SuperTextField::TextChange, this, &StationPropertiesPanel::HubIDField_TextChange);

    IndicatorColors = StationPanelParts::IndicatorColors(this, {124, 297, 220, 20});
    connect(IndicatorColors, &ColorPropertyButton::UserChanged, this,
            &StationPropertiesPanel::IndicatorColors_UserChanged);

    LocalAddressWarningIcon = new WarningIconCanvas(this);
    LocalAddressWarningIcon->setObjectName(QStringLiteral("LocalAddressWarningIcon"));
    LocalAddressWarningIcon->SetBackdrop(platform::Pictures::Named(QStringLiteral("Bullet_Warning")));
    LocalAddressWarningIcon->setGeometry(177, 202, 16, 16);
    LocalAddressWarningIcon->setToolTip(
        QStringLiteral("This local station address is already used by another Merrow with the same Hub ID."));
    LocalAddressWarningIcon->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(LocalAddressWarningIcon, Anchors::Left | Anchors::Top);
    LocalAddressWarningIcon->setVisible(false);
    LocalAddressWarningIcon->SetShow(true);

    WarningList = new WarningListCanvas(this);
    WarningList->setObjectName(QStringLiteral("WarningList"));
    WarningList->setGeometry(36, 560, 300, 44);
    WarningList->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(WarningList, Anchors::Left | Anchors::Top);

    TypeLabel = StationPanelParts::Caption(this, "TypeLabel", QStringLiteral("Type:"), QRect(36, 104, 72, 20));
    TypeMenu = StationMenu(this, "TypeMenu", {124, 103, 212, 20},
                           StationRows({"1|Marlowen Button Station", "2|Tavel Button Station", "-",
                                        "3|Tessel Touchscreen", "5|Custom Touchscreen", "-", "4|KRX-214 Interface"}));
    connect(TypeMenu, &SuperPopupMenu::UserChanged, this, &StationPropertiesPanel::TypeMenu_UserChanged);
    ButtonsLabel = StationPanelParts::Caption(this, "ButtonsLabel", QStringLiteral("Buttons:"), QRect(36, 168, 72, 20));
    ButtonsMenu = StationMenu(this, "ButtonsMenu", {124, 167, 64, 20}, {});
    connect(ButtonsMenu, &SuperPopupMenu::UserChanged, this, &StationPropertiesPanel::ButtonsMenu_UserChanged);
    ButtonsGroup = StationBand(this, "ButtonsGroup", 161, 32);
    AddressGroup = StationBand(this, "AddressGroup", 193, 32);
    HeadingLabel2 = StationPanelParts::Heading(this, "HeadingLabel2", QStringLiteral("Appearance"),
                                               QRect(12, 232, 332, 20));
    ZoneMenu = StationMenu(this, "ZoneMenu", {124, 263, 150, 20}, {});
    connect(ZoneMenu, &SuperPopupMenu::UserChanged, this, &StationPropertiesPanel::ZoneMenu_UserChanged);
    ZoneLabel = StationPanelParts::Caption(this, "ZoneLabel", QStringLiteral("Zone:"), QRect(36, 264, 72, 20));
    IndicatorLabel = StationPanelParts::Caption(this, "IndicatorLabel", QStringLiteral("Indicators:"),
                                                QRect(36, 296, 72, 20));
    WebAccessCheckBox = StationCheck(this, "WebAccessCheckBox", QStringLiteral("Enabled"), {36, 489, 120, 20});
    connect(WebAccessCheckBox, &SuperCheckbox::UserChanged, this,
            &StationPropertiesPanel::WebAccessCheckBox_UserChanged);
    HeadingLabel4 = StationPanelParts::Heading(this, "HeadingLabel4", QStringLiteral("Web Access"),
                                               QRect(12, 456, 332, 20));
    PasswordKeyField = StationField(this, "PasswordKeyField", {252, 520, 84, 22}, false);
    connect(PasswordKeyField, &SuperTextField::TextChange, this, &StationPropertiesPanel::PasswordKeyField_TextChange);

    URLLabel = new platform::ClickableLabel(QStringLiteral("station.url"), this);
    URLLabel->setObjectName(QStringLiteral("URLLabel"));
    URLLabel->setGeometry(178, 488, 168, 20);
    {
        QFont font = URLLabel->font();
        font.setUnderline(true);
        URLLabel->setFont(font);
        QPalette palette = URLLabel->palette();
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
        URLLabel->setPalette(palette);
    }
    Anchors::Lock(URLLabel, Anchors::Left | Anchors::Top | Anchors::Right);
    URLLabel->setVisible(false);
    // A link reads as one under the pointer.
    URLLabel->ShowPointingHand();
    connect(URLLabel, &platform::ClickableLabel::MouseDown, this, [this](int, int) { OpenWebAddress(); });

    PasswordGroup = StationBand(this, "PasswordGroup", 513, 32);
    PagesLabel = StationPanelParts::Caption(this, "PagesLabel", QStringLiteral("Pages:"), QRect(36, 328, 82, 20));
    PagesAddButton = StationButton(this, "PagesAddButton", QStringLiteral("Add"), {124, 328, 72, 20});
    connect(PagesAddButton, &SuperPushButton::Action, this, &StationPropertiesPanel::PagesAddButton_Action);
    PagesGroup = StationBand(this, "PagesGroup", 321, 32);
    PasswordNameField = StationField(this, "PasswordNameField", {156, 520, 84, 22}, false);
    connect(PasswordNameField, &SuperTextField::TextChange, this,
            &StationPropertiesPanel::PasswordNameField_TextChange);
    PasswordCheckBox = StationCheck(this, "PasswordCheckBox", QStringLiteral("User/Password"), {36, 521, 120, 20});
    connect(PasswordCheckBox, &SuperCheckbox::UserChanged, this, &StationPropertiesPanel::PasswordCheckBox_UserChanged);
    PasswordLabel = StationPanelParts::Caption(this, "PasswordLabel", QStringLiteral("/"), QRect(241, 521, 10, 20));
    PasswordLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    URLLinkButton = new SuperSpriteButton(this);
    URLLinkButton->setObjectName(QStringLiteral("URLLinkButton"));
    URLLinkButton->sprite = platform::Pictures::Named(QStringLiteral("Link_Sprite"));
    URLLinkButton->setGeometry(156, 491, 16, 16);
    URLLinkButton->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(URLLinkButton, Anchors::Left | Anchors::Top);
    connect(URLLinkButton, &SuperSpriteButton::Action, this, &StationPropertiesPanel::OpenWebAddress);

    ColorLabel = StationPanelParts::Caption(this, "ColorLabel", QStringLiteral("Color:"), QRect(36, 136, 72, 20));
    ColorMenu = StationMenu(this, "ColorMenu", {124, 135, 212, 20},
                            StationRows({"0|White", "1|Black", "2|Ivory", "3|Almond"}));
    connect(ColorMenu, &SuperPopupMenu::UserChanged, this, &StationPropertiesPanel::ColorMenu_UserChanged);
    ColorGroup = StationBand(this, "ColorGroup", 129, 32);
    HeadingLabel3 = StationPanelParts::Heading(this, "HeadingLabel3", QStringLiteral("Page Layout"),
                                               QRect(12, 360, 332, 20));
    ViewportLabel1 = StationPanelParts::Caption(this, "ViewportLabel1", QStringLiteral("Viewport:"),
                                                QRect(36, 392, 82, 20));
    ViewportWidthField = StationField(this, "ViewportWidthField", {124, 391, 42, 22}, true);
    ViewportLabel2 = StationPanelParts::Caption(this, "ViewportLabel2", QStringLiteral("x"), QRect(171, 392, 10, 20));
    ViewportHeightField = StationField(this, "ViewportHeightField", {184, 391, 42, 22}, true);
    for (SuperTextField *field : {ViewportWidthField, ViewportHeightField}) {
        field->pinDuringEntry = true;
        field->pinMin = 1;
        field->pinMax = 9999;
    }
    connect(ViewportWidthField, &SuperTextField::TextChange, this,
            &StationPropertiesPanel::ViewportWidthField_TextChange);
    connect(ViewportHeightField, &SuperTextField::TextChange, this,
            &StationPropertiesPanel::ViewportHeightField_TextChange);
    LayoutGroup = StationBand(this, "LayoutGroup", 353, 96);
    ViewportScaleLabel = StationPanelParts::Caption(this, "ViewportScaleLabel", QStringLiteral("Scale:"),
                                                    QRect(36, 424, 82, 20));
    ViewportScaleMenu = StationMenu(this, "ViewportScaleMenu", {124, 423, 212, 20},
                                    StationRows({"0|Do Not Scale", "-", "2|Fit from Center of Screen",
                                                 "3|Fill from Center of Screen", "4|Fit from Top Left of Screen",
                                                 "5|Fill from Top Left of Screen", "-", "1|Stretch to Screen"}));
    connect(ViewportScaleMenu, &SuperPopupMenu::UserChanged, this,
            &StationPropertiesPanel::ViewportScaleMenu_UserChanged);
    ViewportChooseButton = StationButton(this, "ViewportChooseButton", QStringLiteral("Choose…"), {241, 392, 95, 20});
    connect(ViewportChooseButton, &SuperPushButton::Action, this, &StationPropertiesPanel::ViewportChooseButton_Action);

    // Tab order: the colour menu follows the web-access row although it stands near the top.
    QWidget *order[] = {NumberField,       NameField,         TypeMenu,          ButtonsMenu,
                        AddressField,      HubIDField,        ZoneMenu,          PagesAddButton,
                        WebAccessCheckBox, PasswordCheckBox,  PasswordNameField, PasswordKeyField,
                        ColorMenu,         ViewportWidthField, ViewportHeightField, ViewportScaleMenu,
                        ViewportChooseButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------- showing a station

void StationPropertiesPanel::TakeHostState()
{
    if (!mStation)
        return;
    stationID = mStation->resID;
    if (const StationFormHost *host = Host())
        newResource = host->newResource() >= 0 && host->newResource() == mStation->resID;
}

void StationPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (refresh) {
        PopulateUIWithData(mStation);
        return;
    }
    const auto res = data.value<std::shared_ptr<Resource>>();
    const auto station = std::dynamic_pointer_cast<StationResource>(res);
    if (!station)
        return;
    if (!HoldsUnchanged(station)) {
        mStation = station;
        record = station;
        for (int i = 0; i < StationResource::kIndicatorCount; ++i)
            mOriginalColor[i] = platform::ColorFromValue(mStation->colors(i));
    }
    PopulateUIWithData(mStation);
}

QString StationPropertiesPanel::ZoneRows(const QStringList &zones, const QString &zone, int64_t &chosen)
{
    QStringList rows{QStringLiteral("0|None")};
    chosen = -1;
    if (!zones.isEmpty()) {
        rows << QStringLiteral("-");
        for (int m = 0; m < zones.size(); ++m) {
            rows << QStringLiteral("%1|%2").arg(m + 1).arg(zones[m]);
            if (platform::SameText(zones[m], zone))
                chosen = m + 1;
        }
    }
    if (chosen < 0) {
        if (zone.isEmpty()) {
            chosen = 0;
        } else {
            // A zone the show lacks stays visible, and in the station, until another is picked.
            rows << QStringLiteral("-") << QStringLiteral("-2|???: ") + zone;
            chosen = -2;
        }
    }
    return rows.join(kStationRowBreak);
}

void StationPropertiesPanel::PopulateUIWithData(const std::shared_ptr<StationResource> &station)
{
    if (!station)
        return;
    TakeHostState();
    const StationResource &s = *station;
    const QString style = s.style();

    NumberNameFields::ShowNumber(NumberField, s);
    NumberField->setEnabled(s.resID != 0);
    NumberNameFields::ShowName(NameField, s.name());

    QStringList zones;
    if (const StackAndZoneLists *lists = Lists())
        zones = lists->zoneList();
    int64_t zone = 0;
    ZoneMenu->setEnabled(true);
    ZoneMenu->BuildMenu(ZoneRows(zones, s.zone(), zone));
    ZoneMenu->itemIndex(zone);

    if (s.driverID() == 0) {
        TypeMenu->BuildMenu(QStringLiteral("0|Built-In"));
        TypeMenu->itemIndex(0);
        TypeMenu->setEnabled(false);
        ColorGroup->SetVisibleState(false);
        ButtonsGroup->SetVisibleState(false);
        AddressGroup->SetVisibleState(false);
    } else {
        TypeMenu->setEnabled(true);
        TypeMenu->BuildMenu(TypeMenu->itemList);
        const StationKind *kind = nullptr;
        for (const StationKind &known : kStationKinds)
            if (style == QLatin1String(known.style))
                kind = &known;
        if (kind) {
            TypeMenu->itemIndex(kind->value);
        } else {
            TypeMenu->ClearSelection();
        }
        const bool buttonStation = kind && kind->addressed;
        const bool addressed = buttonStation || (kind && kind->value == 4);
        ColorGroup->SetVisibleState(buttonStation);
        ButtonsGroup->SetVisibleState(buttonStation);
        AddressGroup->SetVisibleState(addressed);
        if (buttonStation) {
            ColorMenu->itemIndex(s.colorID());
            ButtonsMenu->BuildMenu(kind->value == 1 ? StationRows({"1|1", "2|2", "3|3", "4|4", "8|8"})
                                                    : StationRows({"1|1", "2|2", "3|3", "4|4", "5|5", "6|6"}));
            ButtonsMenu->itemIndex(s.buttons());
        }
        if (addressed) {
            AddressField->SetTextQuietly(QString::number(s.station()));
            HubIDField->SetTextQuietly(QString::number(s.hubID()));
        }
    }

    for (int i = 0; i < StationResource::kIndicatorCount; ++i)
        IndicatorColors->propertyColors[i] = platform::ColorFromValue(s.colors(i));
    IndicatorColors->update();

    PagesGroup->SetVisibleState(!(s.hasPages() || newResource || style == QLatin1String("KRX-214")));
    const bool custom = style == QLatin1String("Custom");
    const bool tessel = style == QLatin1String("Tessel");
    LayoutGroup->SetVisibleState(tessel || custom);
    ViewportChooseButton->setVisible(LayoutGroup->Visible() && custom);
    ViewportWidthField->numericValue(s.viewportWidth());
    ViewportHeightField->numericValue(s.viewportHeight());
    ViewportWidthField->setEnabled(!tessel);
    ViewportHeightField->setEnabled(!tessel);
    ViewportScaleMenu->itemIndex(s.viewportScaleMode());

    if (s.resID != 0) {
        WebAccessCheckBox->selected(s.webAccess());
        WebAccessCheckBox->setEnabled(true);
        PasswordGroup->SetVisibleState(s.webAccess());
        PasswordCheckBox->selected(!s.userName().isEmpty() || !s.password().isEmpty());
        NumberNameFields::ShowExactText(PasswordNameField, s.userName());
        NumberNameFields::ShowExactText(PasswordKeyField, s.password());
    } else {
        WebAccessCheckBox->selected(false);
        WebAccessCheckBox->setEnabled(false);
        PasswordGroup->SetVisibleState(false);
    }

    DeviceStatus *device = Status();
    const ShowFileRequests *show = ShowFiles();
    const bool showActive = device && show && !device->RunningShowPath().isEmpty()
                            && platform::SameText(show->showPath(), device->RunningShowPath());
    const bool linked = device && device->IsOnline() && !device->IsOffline() && showActive
                        && WebAccessCheckBox->selected();
    if (linked)
        URLLabel->setText(QStringLiteral("http://") + device->Address() + QStringLiteral("/station/")
                          + QString::number(s.resID));
    URLLabel->setVisible(linked);
    URLLinkButton->setVisible(linked);

    // After the address row was shown: showing a band shows every row of it.
    LocalAddressWarningIcon->SetShow(s.conflictWarning);
    RememberHeldText();
}

void StationPropertiesPanel::ClearFields()
{
    NumberNameFields::Clear({NumberField, NameField});
    ZoneMenu->ClearSelection();
    ZoneMenu->setEnabled(false);
}

void StationPropertiesPanel::FocusPanel()
{
    NumberField->setFocus();
}

void StationPropertiesPanel::DoApply()
{
    if (!mStation)
        return;
    for (int i = 0; i < StationResource::kIndicatorCount; ++i)
        mOriginalColor[i] = platform::ColorFromValue(mStation->colors(i));
}

void StationPropertiesPanel::DoRevert()
{
    StationObjectPanel::DoRevert();
    if (!mStation)
        return;
    DeviceCommands *device = Device();
    for (int i = 0; i < StationResource::kIndicatorCount; ++i) {
        if (mStation->colors(i) == platform::ColorValue(mOriginalColor[i]) || !device)
            continue;
        DeviceCommand::ShowStationColor(device, stationID, -1, BrevantUIHelpers::GetIndicatorPropertyName(i, false),
                                        platform::ColorValue(mOriginalColor[i]),
                                        {window(),
                                         QStringLiteral("The station could not be given back its colours."),
                                         {QStringLiteral("The station"), QStringLiteral("given back its colours")}});
    }
}

void StationPropertiesPanel::SetViewportHandler(ViewportChooserWindow *window, int64_t width, int64_t height)
{
    Q_UNUSED(window)
    // As typed text, so that each field's own handler stores its number.
    ViewportWidthField->SetText(QString::number(width));
    ViewportHeightField->SetText(QString::number(height));
}

QString StationPropertiesPanel::WebAddress() const
{
    return URLLabel->text();
}

void StationPropertiesPanel::OpenWebAddress()
{
    platform::Ui::Current().OpenUrl(QUrl(WebAddress()), this);
}

// ---------------------------------------------------------------- the user's edits

bool StationPropertiesPanel::TookText(bool taken, const QString &key)
{
    // The station keeps its last text; the field still shows what the user typed.
    if (!taken)
        ConfigRefusal::Tell(this, QStringLiteral("station.cfg"), {key});
    return taken;
}

void StationPropertiesPanel::Changed()
{
    emit DataChanged(mStation, true);
}

void StationPropertiesPanel::NameField_TextChange()
{
    if (!mStation)
        return;
    if (TookText(mStation->name(NameField->Text()), QStringLiteral("name")))
        Changed();
}

void StationPropertiesPanel::NumberField_TextChange()
{
    if (!mStation)
        return;
    NumberNameFields::TakeNumber(*mStation, NumberField);
    Changed();
}

void StationPropertiesPanel::AddressField_TextChange()
{
    if (!mStation)
        return;
    mStation->station(StationFieldNumber(AddressField));
    Changed();
}

void StationPropertiesPanel::HubIDField_TextChange()
{
    if (!mStation)
        return;
    mStation->hubID(StationFieldNumber(HubIDField));
    Changed();
}

void StationPropertiesPanel::IndicatorColors_UserChanged()
{
    if (!mStation)
        return;
    DeviceCommands *device = Device();
    for (int i = 0; i < IndicatorColors->propertyColors.size() && i < StationResource::kIndicatorCount; ++i) {
        if (platform::ColorValue(IndicatorColors->propertyColors[i]) == mStation->colors(i))
            continue;
        mStation->colors(i, platform::ColorValue(IndicatorColors->propertyColors[i]));
        // A preview on the device; one that cannot be sent still leaves the colour in the station.
        DeviceCommand::ShowStationColor(device, stationID, -1, BrevantUIHelpers::GetIndicatorPropertyName(i, false),
                                        mStation->colors(i),
                                        {window(),
                                         QStringLiteral("The new colour could not be shown on the station."),
                                         {QStringLiteral("The new colour"), QStringLiteral("shown on the station")}});
    }
    Changed();
}

void StationPropertiesPanel::TypeMenu_UserChanged()
{
    if (!mStation)
        return;
    const int64_t value = TypeMenu->itemIndex();
    const StationKind *kind = nullptr;
    for (const StationKind &known : kStationKinds)
        if (known.value == value)
            kind = &known;
    if (!kind) {
        platform::Ui::Current().Beep();
        Changed();
        return;
    }
    StationResource &s = *mStation;
    s.driverID(kind->driverID);
    LibConfig::SetCertain(s.style(QString::fromLatin1(kind->style)), QStringLiteral("style"));
    if (kind->addressed) {
        if (s.station() < 1)
            s.station(1);
        if (s.hubID() < 0)
            s.hubID(0);
        if (s.buttons() > kind->buttonsCap)
            s.buttons(kind->buttonsCap);
    }
    if (kind->buttons >= 0)
        s.buttons(kind->buttons);
    s.contacts(kind->contacts);
    s.outputs(kind->outputs);
    s.ports(0);
    // A stored station turned into a custom screen keeps its viewport; every other type starts
    // from its own.
    TakeHostState();
    if (!kind->customOnlyDefaults || newResource)
        s.SetDefaultStationParams();
    Changed();
}

void StationPropertiesPanel::ButtonsMenu_UserChanged()
{
    if (!mStation)
        return;
    mStation->buttons(ButtonsMenu->itemIndex());
    Changed();
}

void StationPropertiesPanel::ZoneMenu_UserChanged()
{
    if (!mStation)
        return;
    if (TookText(mStation->zone(ZoneMenu->itemIndex() < 1 ? QString() : ZoneMenu->currentText()),
                 QStringLiteral("zone")))
        Changed();
}

void StationPropertiesPanel::WebAccessCheckBox_UserChanged()
{
    if (!mStation)
        return;
    mStation->webAccess(WebAccessCheckBox->selected());
    Changed();
}

void StationPropertiesPanel::PasswordKeyField_TextChange()
{
    if (!mStation)
        return;
    if (TookText(mStation->password(PasswordKeyField->Text()), QStringLiteral("password")))
        Changed();
}

void StationPropertiesPanel::PagesAddButton_Action()
{
    if (mStation)
        emit AddPagesAction();
}

void StationPropertiesPanel::PasswordNameField_TextChange()
{
    if (!mStation)
        return;
    if (TookText(mStation->userName(PasswordNameField->Text()), QStringLiteral("userName")))
        Changed();
}

void StationPropertiesPanel::PasswordCheckBox_UserChanged()
{
    if (!mStation)
        return;
    if (PasswordCheckBox->selected()) {
        PasswordNameField->setFocus();
        return;
    }
    // Empty texts are always taken.
    LibConfig::SetCertain(mStation->userName(QString()), QStringLiteral("userName"));
    LibConfig::SetCertain(mStation->password(QString()), QStringLiteral("password"));
    platform::WindowControls::ClearFocus(this);
    Changed();
}

void StationPropertiesPanel::ColorMenu_UserChanged()
{
    if (!mStation)
        return;
    mStation->colorID(ColorMenu->itemIndex());
    Changed();
}

void StationPropertiesPanel::ViewportWidthField_TextChange()
{
    if (!mStation)
        return;
    mStation->viewportWidth(ViewportWidthField->numericValue());
    Changed();
}

void StationPropertiesPanel::ViewportHeightField_TextChange()
{
    if (!mStation)
        return;
    mStation->viewportHeight(ViewportHeightField->numericValue());
    Changed();
}

void StationPropertiesPanel::ViewportScaleMenu_UserChanged()
{
    if (!mStation)
        return;
    mStation->viewportScaleMode(ViewportScaleMenu->itemIndex());
    Changed();
}

void StationPropertiesPanel::ViewportChooseButton_Action()
{
    auto *chooser = new ViewportChooserWindow(window());
    OpenChooser = chooser;
    connect(chooser, &ViewportChooserWindow::SetViewport, this, &StationPropertiesPanel::SetViewportHandler);
    chooser->ShowModal();
}
