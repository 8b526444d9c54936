// Where the real file and folder choosers open, and what their name field holds: a chooser starts in
// the folder it is given, or the nearest one above it that exists, and never takes a folder's name
// for the name of the file. Read from the real dialog as it comes up, then cancelled.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

#include "RealDialogs.h"
#include "WaitUntil.h"
#include "panels/QVFileBrowserListBox.h"
#include "platform/Ui.h"

namespace {

// What a file dialog showed when it came up.
struct Seen {
    QString folder;
    QString name;
    QString accept;
};

// Every file dialog that comes up while it lives is read once it is up, then cancelled.
class FileDialogWatch : public QObject {
public:
    FileDialogWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~FileDialogWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::optional<Seen> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<QFileDialog *>(watched) : nullptr;
        if (dialog && !seen) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                const auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                seen = Seen{QDir(dialog->directory()).absolutePath(), name ? name->text() : QStringLiteral("?"),
                            dialog->labelText(QFileDialog::Accept)};
                dialog->reject();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// The call made with the real dialogs; what its dialog showed.
std::optional<Seen> SeenBy(const std::function<QString()> &call)
{
    const RealDialogs::RealUi real;
    FileDialogWatch watch;
    const QString answer = call();
    EXPECT_TRUE(answer.isEmpty()) << "cancelled, nothing chosen";
    return watch.seen;
}

struct ChooserCase {
    const char *name;
    // open, folder or save
    const char *chooser;
    // The start folder, below the test's folder: "" for the folder itself.
    const char *start;
    const char *suggested;
    // Where it opens, below the test's folder, and what its name field holds.
    const char *opens;
    const char *nameField;
};

void PrintTo(const ChooserCase &c, std::ostream *out)
{
    *out << c.name;
}

const ChooserCase kChooserCases[] = {
    {"OpenInAFolder", "open", "Documents", "", "Documents", ""},
    {"OpenInAFolderNotMadeYet", "open", "Missing", "", "", ""},
    {"OpenTwoFoldersNotMadeYet", "open", "Missing/Deeper", "", "", ""},
    {"OpenAtAFile", "open", "Documents/old.wav", "", "Documents", ""},
    {"FolderInAFolder", "folder", "Documents", "", "Documents", ""},
    {"FolderInAFolderNotMadeYet", "folder", "Missing", "", "", ""},
    {"SaveInAFolder", "save", "Documents", "Untitled Show", "Documents", "Untitled Show"},
    {"SaveInAFolderNotMadeYet", "save", "Missing", "Untitled Show", "", "Untitled Show"},
};

class ChooserStartTest : public testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserStartTest, AChooserOpensInItsFolderOrTheNearestAboveThatExistsWithTheNameItIsGiven)
{
    const ChooserCase &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("Documents"));
    QFile old(root.filePath("Documents/old.wav"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const QString start = QDir::cleanPath(root.path() + u'/' + QString::fromLatin1(c.start));
    const std::optional<Seen> seen = SeenBy([&] {
        platform::Ui &ui = platform::Ui::Current();
        const QString chooser = QString::fromLatin1(c.chooser);
        if (chooser == "open")
            return ui.ChooseOpenFile(nullptr, "Title", QString(), start);
        if (chooser == "folder")
            return ui.ChooseFolder(nullptr, "Title", start);
        return ui.ChooseSaveFile(nullptr, "Title", QString::fromLatin1(c.suggested), start);
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->folder, QDir::cleanPath(root.path() + u'/' + QString::fromLatin1(c.opens)));
    EXPECT_EQ(seen->name, QString::fromLatin1(c.nameField));
}

INSTANTIATE_TEST_SUITE_P(Choosers, ChooserStartTest, testing::ValuesIn(kChooserCases),
                         [](const testing::TestParamInfo<ChooserCase> &info) { return info.param.name; });

// A folder typed into the real folder chooser: one that is there is taken by either chooser; one that
// is not there yet, in a folder that is, only by the chooser that takes a new folder (its caller makes
// it); one in a folder that is not there either, by neither, with the dialog's own words.
struct TypedFolderCase {
    const char *name;
    platform::FolderChoice choice;
    const char *typed;
    // The folder answered, below the test's folder; null when the name was refused.
    const char *answer;
};

void PrintTo(const TypedFolderCase &c, std::ostream *out)
{
    *out << c.name;
}

const TypedFolderCase kTypedFolderCases[] = {
    {"ThereToAChooserOfExistingFolders", platform::FolderChoice::Existing, "Documents", "Documents"},
    {"ThereToAChooserOfNewFolders", platform::FolderChoice::OrNew, "Documents", "Documents"},
    {"NewToAChooserOfExistingFolders", platform::FolderChoice::Existing, "DemoCopy", nullptr},
    {"NewToAChooserOfNewFolders", platform::FolderChoice::OrNew, "DemoCopy", "DemoCopy"},
    {"NewInAFolderNotThere", platform::FolderChoice::OrNew, "Missing/DemoCopy", nullptr},
};

class TypedFolderTest : public testing::TestWithParam<TypedFolderCase> {};

TEST_P(TypedFolderTest, AFolderChooserTakesANewFolderOnlyWhereItIsAskedTo)
{
    const TypedFolderCase &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("Documents"));
    const RealDialogs::RealUi real;
    // The name typed, then Return pressed or the dialog's button clicked, as far as it lets itself be.
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "its button clicked" : "Return pressed");
        RealDialogs::MessageWatch told([](QMessageBox *box) { box->accept(); });
        bool typed = false;
        bool buttonOn = false;
        QTimer chooser;
        chooser.setInterval(10);
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(RealDialogs::Up());
            if (!dialog)
                return;
            if (typed) {
                dialog->reject(); // still up: the name was refused
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QPushButton *choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (!name || !choose)
                return;
            typed = true;
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            buttonOn = choose->isEnabled();
            if (click)
                QTest::mouseClick(choose, Qt::LeftButton);
            else
                QTest::keyClick(name, Qt::Key_Return);
        });
        chooser.start();
        const QString answer = platform::Ui::Current().ChooseFolder(nullptr, "Download Show", root.path(), c.choice);
        EXPECT_TRUE(typed);
        if (c.answer) {
            EXPECT_EQ(QDir::cleanPath(answer), root.filePath(QString::fromLatin1(c.answer)));
            EXPECT_TRUE(buttonOn) << "the button takes it too";
            EXPECT_EQ(told.texts, QStringList());
        } else {
            EXPECT_EQ(answer, QString());
            if (!click)
                EXPECT_EQ(told.texts.size(), 1) << "the dialog said why";
        }
        EXPECT_FALSE(QFileInfo::exists(root.filePath("DemoCopy"))) << "the chooser makes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Choosers, TypedFolderTest, testing::ValuesIn(kTypedFolderCases),
                         [](const testing::TestParamInfo<TypedFolderCase> &info) { return info.param.name; });

// "+" of Sounds and Web Pages: "Select a File to Add" opens in the user's Documents folder with an
// empty name field and "Add" on its button; in the home folder where the desktop made no Documents.
TEST(AddFileChooserTest, TheAddFileChooserOpensInDocumentsWithNothingTypedInItsNameField)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    const bool made = !QFileInfo::exists(documents);
    ASSERT_TRUE(QDir().mkpath(documents));
    QVFileBrowserListBox list;
    std::optional<Seen> seen = SeenBy([&] {
        list.DoNew();
        return QString();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->folder, QDir(documents).absolutePath());
    EXPECT_EQ(seen->name, "");
    EXPECT_EQ(seen->accept, "Add");

    ASSERT_TRUE(QDir(documents).removeRecursively());
    seen = SeenBy([&] {
        list.DoNew();
        return QString();
    });
    if (!made)
        QDir().mkpath(documents);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->folder, QFileInfo(documents).absolutePath()) << "the folder above";
    EXPECT_EQ(seen->name, "") << "not \"" << QFileInfo(documents).fileName().toStdString() << "\"";
}

} // namespace
