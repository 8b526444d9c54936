#pragma once
#include <QRect>
#include <QString>

#include "panels/ApplyRevertDelegate.h"
#include "panels/QVEditorPanel.h"

class QLabel;
class QVConfigEditorPanel;

namespace LibConfig {
class Config;
}

// A section of the General settings page: it edits part of the page's /show.cfg tree, which it reads
// afresh on every call and never keeps, and reports its edits through the page's touched flag.
class SettingsSectionPanel : public QVEditorPanel, public ApplyRevertDelegate {
    Q_OBJECT
public:
    static constexpr int kSectionWidth = 403;
    static constexpr int kSectionHeight = 323;

protected:
    explicit SettingsSectionPanel(QWidget *parent = nullptr);

    // The page that shows the section, when it is a configuration page.
    QVConfigEditorPanel *Page() const;
    // The page's tree, or none while nothing is loaded.
    LibConfig::Config *PageConfig() const;
    // Asserts, as every section does, when asked to store without a loaded tree.
    LibConfig::Config *ConfigToStore() const;
    void PageTouched(bool value);
    // Hands a value the section wrote into the page's tree to the page, which stores nothing when
    // one was refused; taken.
    bool Took(bool taken, const QString &keyPath) const;
    // The bold heading at the section's top left.
    QLabel *MakeHeading(const QString &text, const QRect &frame);
};

// Light grey, the background of the settings pages and their sections.
void PaintSettingsBackground(QWidget *panel);
