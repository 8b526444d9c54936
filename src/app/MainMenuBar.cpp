/*
 * Builds the menus from tables of name, caption and shortcut text and hands them to the shared
 * MenuModel. Instance fills the model on its first call, and the item accessors go through it, so
 * they work even before a window has asked for the bar. Other code finds items by name, so a name
 * changed here must also change wherever a handler is registered or an item is enabled under it.
 */
#include "app/MainMenuBar.h"

#include <QStringList>

namespace MainMenuBar {

namespace {
// Plain C strings, so that a menu can be written as a braced table. The name is the key for
// handlers and lookups; the caption is the displayed text, with "-" in the separator rows.
struct Row {
    const char *name;
    const char *caption;
    const char *shortcut; // null: none at all (separators, submenus)
};

// Text is read as UTF-8 because captions hold characters beyond ASCII, such as the ellipsis. A
// null shortcut and an empty one both end as an empty key sequence.
platform::MenuItem Item(const Row &row)
{
    platform::MenuItem item(QString::fromUtf8(row.name), QString::fromUtf8(row.caption),
                            row.shortcut ? ShortcutFromText(QString::fromUtf8(row.shortcut)) : QKeySequence());
    return item;
}

platform::MenuItem Menu(const char *name, const char *caption, std::initializer_list<Row> rows)
{
    platform::MenuItem menu(QString::fromUtf8(name), QString::fromUtf8(caption));
    for (const Row &row : rows)
        menu.children.append(Item(row));
    return menu;
}

// FileQuit is looked up in the finished menu and used without a null check, so its row must stay
// in the table under that name.
platform::MenuItem FileMenu()
{
    platform::MenuItem menu = Menu("FileMenu", "&File",
                                   {{"FileNew", "New…", "Cmd+N"},
                                    {"FileOpen", "Open…", "Cmd+O"},
                                    {"FileOpenWeb", "Open Web…", "Cmd+Option+O"},
                                    {"S1", "-", nullptr},
                                    {"FileClose", "Close", "Cmd+W"},
                                    {"FileSave", "Save", "Cmd+S"},
                                    {"FileSaveAs", "Save As…", "Cmd+Shift+S"},
                                    {"S2", "-", nullptr},
                                    {"FileQuit", "&Quit", "Cmd+Q"}});
    // The quit item acts by itself, whatever is in front.
    menu.Find("FileQuit")->autoEnable = true;
    return menu;
}

// Preferences sits in this menu although its name starts with Help; a handler must use the name as
// written, HelpPreferences.
platform::MenuItem EditMenu()
{
    return Menu("EditMenu", "&Edit",
                {{"EditUndo", "Undo", "Cmd+Z"},
                 {"S1", "-", nullptr},
                 {"EditCut", "Cut", "Cmd+X"},
                 {"EditCopy", "&Copy", "Cmd+C"},
                 {"EditPaste", "&Paste", "Cmd+V"},
                 {"EditClear", "Clear", ""},
                 {"EditSelectAll", "Select All   ", "Cmd+A"},
                 {"S2", "-", nullptr},
                 {"EditCommandLine", "Command Line", "Cmd+L"},
                 {"S3", "-", nullptr},
                 {"HelpPreferences", "Preferences...", "Cmd+,"}});
}

// Separator names such as S1 recur in other menus, so such a name doesn't single out one item
// across the bar.
platform::MenuItem DeviceMenu()
{
    return Menu("DeviceMenu", "Device",
                {{"BrevantAddRemote", "Add Remote Brevant…", "Cmd+Shift+R"},
                 {"BrevantIdentify", "Identify…", "Cmd+Shift+I"},
                 {"BrevantSendCommand", "Send Command…", "Cmd+Shift+C"},
                 {"UntitledSeparator1", "-", nullptr},
                 {"BrevantSetActive", "Set Active Show", "Cmd+Shift+A"},
                 {"BrevantRenameShow", "Rename Show…", ""},
                 {"BrevantDeleteShow", "Delete Show…", ""},
                 {"UntitledSeparator0", "-", nullptr},
                 {"BrevantDownloadShow", "Download Show…", "Cmd+Shift+D"},
                 {"BrevantUploadShow", "Upload Show…", "Cmd+Shift+U"},
                 {"S1", "-", nullptr},
                 {"BrevantSetPassword", "Set Password…", "Cmd+Shift+P"},
                 {"BrevantNetworkSettings", "Network Settings…", "Cmd+Shift+N"},
                 // No Reboot item: the program has no way to reboot a device from here.
                 {"BrevantTimeSettings", "Time Settings…", "Cmd+Shift+T"},
                 {"S2", "-", nullptr},
                 {"BrevantUpdateFirmware", "Update Firmware…", ""}});
}

platform::MenuItem HelpMenu()
{
    platform::MenuItem menu = Menu("HelpMenu", "&Help",
                                   {{"AboutMenuItem", "About Brevant Studio...", ""},
                                    {"HelpLegalNotices", "Legal Notices…", ""},
                                    {"UntitledSeparator3", "-", nullptr},
                                    {"HelpUsersManual", "User's Manual…", ""},
                                    {"HelpSupport", "Support Website…", ""},
                                    {"HelpReleaseNotes", "Release Notes…", ""},
                                    {"UntitledSeparator", "-", nullptr},
                                    {"HelpCheckUpdates", "Check for Updates…", ""},
                                    {"HelpShowNetworkInfo", "Show Network Info…", ""},
                                    {"UntitledSeparator2", "-", nullptr},
                                    {"HelpDiagnostics", "Diagnostic Tools", nullptr}});
    // The two monitor items are appended afterwards because Menu fills one level only. The lookup
    // relies on the HelpDiagnostics row being in the table above.
    platform::MenuItem *diagnostics = menu.Find("HelpDiagnostics");
    diagnostics->children.append(Item({"DiagnosticsMerrow", "Merrow Network Monitor…", "Cmd+Shift+Option+C"}));
    diagnostics->children.append(Item({"DiagnosticsSACN", "sACN Network Monitor…", "Cmd+Shift+Option+S"}));
    return menu;
}
} // namespace

platform::MenuModel &Instance()
{
    platform::MenuModel &model = platform::MenuModel::Shared();
    // The File menu's presence marks the model as filled. Clear comes first, so menus that others
    // added before the first call do not last.
    if (!model.Item(QStringLiteral("FileMenu"))) {
        model.Clear();
        model.AddMenu(FileMenu());
        model.AddMenu(EditMenu());
        model.AddMenu(DeviceMenu());
        model.AddMenu(HelpMenu());
    }
    return model;
}

// Splits at the plus signs, takes the last part as the key and translates the others:
// "Cmd+Option+O" gives Cmd, Option and O and ends as "Ctrl+Alt+O". Other modifiers, such as Shift,
// pass unchanged. Portable text doesn't depend on the user's language, and on macOS Qt takes Ctrl
// for the Command key.
QKeySequence ShortcutFromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split('+');
    QString key = parts.takeLast();
    if (key.isEmpty()) // "Cmd++" names the plus key
        key = QStringLiteral("+");
    QStringList qt;
    for (const QString &modifier : parts) {
        if (modifier == QLatin1String("Cmd"))
            qt << QStringLiteral("Ctrl");
        else if (modifier == QLatin1String("Option"))
            qt << QStringLiteral("Alt");
        else
            qt << modifier;
    }
    qt << key;
    return QKeySequence(qt.join('+'), QKeySequence::PortableText);
}

platform::MenuItem *EditClear() { return Instance().Item(QStringLiteral("EditClear")); }
platform::MenuItem *EditPaste() { return Instance().Item(QStringLiteral("EditPaste")); }
platform::MenuItem *EditCopy() { return Instance().Item(QStringLiteral("EditCopy")); }
platform::MenuItem *EditCut() { return Instance().Item(QStringLiteral("EditCut")); }
platform::MenuItem *FileClose() { return Instance().Item(QStringLiteral("FileClose")); }
platform::MenuItem *FileNew() { return Instance().Item(QStringLiteral("FileNew")); }

} // namespace MainMenuBar
