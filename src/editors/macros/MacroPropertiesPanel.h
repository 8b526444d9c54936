#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class KelscriptDisplay;
class MacroResource;
class QLabel;
class Resource;
class SuperCheckbox;
class SuperPushButton;
class SuperTextArea;
class SuperTextField;

// The properties of one macro: number, name, script and the front-panel menu flag. Every edit goes
// straight into the macro it was given (the page's own object), and the page hears of it through
// DataChanged; storing is the page's business. The script is run on the device through TestScript,
// which the page answers.
class MacroPropertiesPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    // The pane's designed size: shorter, its script field would shrink to a line, so the page scrolls instead.
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 268;
    explicit MacroPropertiesPanel(QWidget *parent = nullptr);
    ~MacroPropertiesPanel() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // The edits are already in the macro.
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    void PopulateUIWithData(const std::shared_ptr<MacroResource> &macro);
    std::shared_ptr<MacroResource> mMacro;

    // Runs script on the device; an empty script only asks whether that is possible now.
    std::function<bool(const QString &script)> TestScript;

    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    SuperTextField *NumberField = nullptr;
    QLabel *Label1 = nullptr;
    SuperTextField *NameField = nullptr;
    QLabel *ScriptLabel = nullptr;
    SuperTextArea *ActionField = nullptr;
    KelscriptDisplay *ScriptDisplay = nullptr;
    SuperCheckbox *ShowInLCDCheckbox = nullptr;
    SuperPushButton *TestButton = nullptr;

signals:
    void DataChanged(const std::shared_ptr<Resource> &resource);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void NameField_TextChange();
    void NumberField_TextChange();
    void ActionField_TextChange();
    bool ActionField_KeyDown(const QString &key);
    void ActionField_SelChange();
    void ActionField_GotFocus();
    void ActionField_LostFocus();
    bool ActionField_EditPaste();
    void ShowInLCDCheckbox_UserChanged();
    void TestButton_Action();
    void Event_Open();
    void RaiseDataChanged();
};
