// The save dialog checks a name before it closes: the folder must exist and the file must be one
// that can be created; otherwise it says so and stays open.
#include "platform/afx/cfiledialog.h"
#include "platform/afx/toolkit_translations.h"
#include "tests/support/forked_call.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include "file_dialog_support.h"
#include "window_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

struct CheckCase {
    const char* what;
    // Makes what the case needs in folder and returns the path to check.
    std::function<QString(const QString& folder)> make;
    SavePathCheck expected;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

QString Touch(const QString& path, QFile::Permissions permissions)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    file.setPermissions(permissions);
    return path;
}

const QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kWritable = kReadOnly | QFile::WriteOwner;

class SavePathCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Run by an ordinary user: root may write into a read-only folder.
SavePathCheck CheckAsOrdinaryUser(const QString& path)
{
    if (geteuid() != 0)
        return CheckSavePath(path);
    const std::optional<int> code = ExitCodeWithin(std::chrono::seconds(10), [&path] {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            return 100;
        return static_cast<int>(CheckSavePath(path));
    });
    EXPECT_TRUE(code.has_value() && *code != 100) << "the check did not run as uid 65534";
    return code ? static_cast<SavePathCheck>(*code) : SavePathCheck::Writable;
}

TEST_P(SavePathCheckTest, DecidesByTryingAndLeavesTheFolderAsItWas)
{
    TempFolder temp;
    const QString folder = QString::fromStdString(temp.Path());
    // The ordinary user of the check may write into it, as into a folder of the user's own.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0777), 0);
    const QString path = GetParam().make(folder);
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    EXPECT_EQ(CheckAsOrdinaryUser(path), GetParam().expected);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    if (QFileInfo(path).isFile()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("kept")) << "an existing file was changed";
    }
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::setPermissions(folder + "/" + name, kWritable | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SavePathCheckTest,
    ::testing::Values(
        CheckCase{"a new name in a folder", [](const QString& f) { return f + "/out.avi"; }, SavePathCheck::Writable},
        CheckCase{"a writable file",
                  [](const QString& f) { return Touch(f + "/out.avi", kWritable | QFile::WriteOther); },
                  SavePathCheck::Writable},
        CheckCase{"a name in a missing folder", [](const QString& f) { return f + "/missing/out.avi"; },
                  SavePathCheck::FolderMissing},
        CheckCase{"a name under a file", [](const QString& f) { return Touch(f + "/plain", kWritable) + "/out.avi"; },
                  SavePathCheck::FolderMissing},
        CheckCase{"a read-only folder",
                  [](const QString& f) {
                      QDir(f).mkdir("locked");
                      QFile::setPermissions(f + "/locked",
                                            kReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
                      return f + "/locked/out.avi";
                  },
                  SavePathCheck::NotCreatable},
        CheckCase{"a read-only file", [](const QString& f) { return Touch(f + "/out.avi", kReadOnly); },
                  SavePathCheck::NotCreatable},
        CheckCase{"a folder's name",
                  [](const QString& f) {
                      QDir(f).mkdir("out.avi");
                      return f + "/out.avi";
                  },
                  SavePathCheck::NotCreatable},
        CheckCase{"a pipe nobody reads",
                  [](const QString& f) {
                      const QString pipe = f + "/out.avi";
                      EXPECT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
                      return pipe;
                  },
                  SavePathCheck::NotCreatable},
        CheckCase{"a name too long for the file system", [](const QString& f) { return f + "/" + QString(300, u'n'); },
                  SavePathCheck::NotCreatable}));

// The real dialog, typed into: each step acts on the window in front once it shows.
class SaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override { UseToolkitTranslations(false); }

    using Step = std::function<bool(QWidget* front)>;
    // Runs the steps while DoModal runs; a step returns false until its window is in front.
    INT_PTR RunSaveDialog(CFileDialog& dialog, std::deque<Step> steps)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* front = QApplication::activeModalWidget();
            if (front && front->isVisible() && !steps.empty() && steps.front()(front))
                steps.pop_front();
        });
        poll.start(20);
        // Nothing may hang the suite: whatever is in front is closed once the steps are used up,
        // or at a deadline.
        int ticks = 0;
        QTimer end;
        QObject::connect(&end, &QTimer::timeout, [&] {
            if (!steps.empty() && ++ticks < 40)
                return;
            if (auto* front = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                front->reject();
        });
        end.start(250);
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps not reached";
        return result;
    }
    static Step TypeName(const QString& path)
    {
        return [path](QWidget* front) {
            auto* files = qobject_cast<QFileDialog*>(front);
            auto* edit = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!edit)
                return false;
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, path);
            // The name's completion list would take the Enter key.
            if (edit->completer() && edit->completer()->popup())
                edit->completer()->popup()->hide();
            // Pressed once this step has returned: the box it brings runs a loop of its own, in
            // which the next step must be able to run.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            return true;
        };
    }
    static Step AnswerBox(QString& said, bool& overTheDialog)
    {
        return [&said, &overTheDialog](QWidget* front) {
            auto* box = qobject_cast<QMessageBox*>(front);
            if (!box)
                return false;
            said = box->text();
            overTheDialog = qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr;
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        };
    }
};

struct RefusedCase {
    const char* what;
    bool japanese;
    const char* name; // under the temporary folder
    const char16_t* says;
};

TEST_F(SaveDialogTest, ANameThatCannotBeWrittenIsRefusedInsideTheDialogWhichStaysOpen)
{
    const RefusedCase cases[] = {
        {"missing folder", false, "/missing/out.avi", u"Directory not found."},
        {"missing folder, Japanese", true, "/missing/out.avi", u"ディレクトリが見つかりません"},
        {"a folder's file", false, "/plain/out.avi", u"Directory not found."},
        {"too long a name", false,
         "/nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.avi",
         u"The file cannot be created."},
        {"too long a name, Japanese", true,
         "/nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.avi",
         u"ファイルを作成できません。"},
    };
    for (const RefusedCase& c : cases) {
        TempFolder temp;
        const QString folder = QString::fromStdString(temp.Path());
        Touch(folder + "/plain", kWritable);
        if (c.japanese) {
            ASSERT_TRUE(UseToolkitTranslations(true)) << "the toolkit's Japanese catalogue is not installed";
        }
        QString said;
        bool overTheDialog = false;
        // Opened in the folder, where the names are typed.
        const std::u16string start = (folder + "/first.avi").toStdU16String();
        CFileDialog dialog(FALSE, u"avi", start.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"AVI (*.AVI)|*.avi|");
        const INT_PTR result = RunSaveDialog(
            dialog, {TypeName(QString::fromUtf8(c.name + 1)), AnswerBox(said, overTheDialog), TypeName("good.avi")});
        UseToolkitTranslations(false);
        EXPECT_TRUE(said.contains(QString::fromUtf16(c.says))) << c.what << ": " << said.toStdString();
        EXPECT_TRUE(overTheDialog) << c.what << ": the box is not the dialog's";
        ASSERT_EQ(result, IDOK) << c.what;
        EXPECT_EQ(QDir(ToQString(dialog.GetPathName().GetString())).absolutePath(),
                  QDir(folder + "/good.avi").absolutePath())
            << c.what;
        EXPECT_FALSE(QFileInfo::exists(folder + "/good.avi")) << "the check left its test file";
    }
}

} // namespace
