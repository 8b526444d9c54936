#pragma once
#include <QPointer>

#include "controls/SuperListBox.h"
#include "panels/QVController.h"

// The list of the show objects of one device folder. Its panel sets its plain visibility and hands
// it the panel's links, which it keeps.
class QVResourceListBox : public SuperListBox, public QVController {
    Q_OBJECT
public:
    explicit QVResourceListBox(QWidget *parent = nullptr);
    ~QVResourceListBox() override;

    Brevant *brevant() const override;
    void brevant(Brevant *device) override;
    EditorWindow *editorWindow() const override;
    void editorWindow(EditorWindow *window) override;

private:
    QPointer<Brevant> mBrevant;
    QPointer<EditorWindow> mEditorWindow;
};
