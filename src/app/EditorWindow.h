#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

class Brevant;
class IdentifyWindow;
class NavigatorWindow;
class QVShowConfig;

// The window in which one show of one device is edited. It shares the device with the navigator's
// rows and keeps the configuration it was opened with.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    EditorWindow(std::shared_ptr<Brevant> device, const QString &showPath, std::shared_ptr<QVShowConfig> config,
                 QWidget *parent = nullptr);
    ~EditorWindow() override;

    // Set by the maker right after construction.
    QPointer<NavigatorWindow> navigatorWindow;

    Brevant *brevant() const { return mBrevant.get(); }
    const std::shared_ptr<Brevant> &sharedBrevant() const { return mBrevant; }
    QString showPath() const { return mShowPath; }
    void setShowPath(const QString &showPath);
    QVShowConfig *config() const { return mConfig.get(); }

    // Leaves the registry; the device's credential is emptied with its last editor window only,
    // so that its other windows keep storing with the password the user gave.
    void CloseWindow();
    // The device went offline (false) or answers again (true).
    void HandleOnlineStatus(bool online);
    // Puts an online device into identify mode for as long as the dialog is up.
    void HandleIdentify();
    void HandleIdentifyStop(IdentifyWindow *dialog);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateTitle();

    std::shared_ptr<Brevant> mBrevant;
    QString mShowPath;
    std::shared_ptr<QVShowConfig> mConfig;
    bool mClosed = false;
};
