/*
 * Gives the sections of a settings page their shared access to that page. Page finds it through
 * parentPanel, and the other helpers go through Page on each call, so a section holds no pointer
 * to the tree itself. Without a configuration page, reading yields null and touched reports are
 * dropped.
 */
#include "editors/settings/SettingsSectionPanel.h"

#include <QLabel>

#include "core/DebugExtensions.h"
#include "model/LibConfig.h"
#include "panels/QVConfigEditorPanel.h"
#include "platform/Anchors.h"

void PaintSettingsBackground(QWidget *panel)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    panel->setPalette(palette);
    panel->setAutoFillBackground(false);
}

SettingsSectionPanel::SettingsSectionPanel(QWidget *parent) : QVEditorPanel(parent)
{
    resize(kSectionWidth, kSectionHeight);
    PaintSettingsBackground(this);
    hide();
}

QVConfigEditorPanel *SettingsSectionPanel::Page() const
{
    // The cast gives null both for no parent and for a parent of another type, so callers check
    // the result.
    return qobject_cast<QVConfigEditorPanel *>(parentPanel.data());
}

LibConfig::Config *SettingsSectionPanel::PageConfig() const
{
    QVConfigEditorPanel *page = Page();
    return page ? page->config.get() : nullptr;
}

LibConfig::Config *SettingsSectionPanel::ConfigToStore() const
{
    LibConfig::Config *tree = PageConfig();
    DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
    return tree;
}

bool SettingsSectionPanel::Took(bool taken, const QString &keyPath) const
{
    if (QVConfigEditorPanel *page = Page())
        return page->Took(taken, keyPath);
    // With no page to tell, the caller just gets its own result back.
    return taken;
}

void SettingsSectionPanel::PageTouched(bool value)
{
    if (QVConfigEditorPanel *page = Page())
        page->touched(value);
}

QLabel *SettingsSectionPanel::MakeHeading(const QString &text, const QRect &frame)
{
    auto *label = new QLabel(text, this);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(frame);
    platform::Anchors::Lock(label, platform::Anchors::Left | platform::Anchors::Top);
    return label;
}
