#pragma once

class Brevant;
class QObject;

// Child controls of a panel that take the panel's device object and editor window.
class QVController {
public:
    virtual ~QVController() = default;
    virtual Brevant *brevant() const = 0;
    virtual void setBrevant(Brevant *device) = 0;
    virtual QObject *editorWindow() const = 0;
    virtual void setEditorWindow(QObject *window) = 0;
};
