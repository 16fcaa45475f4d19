// The score entry form, driven as a user drives it: numbers and scores typed, the buttons
// clicked, the save-file dialog answered with a chosen path or Cancel; the score file checked
// byte for byte.
#include "frmScoreEntry.h"

#include "ScoreRecords.h"

#include "core/Settings.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"
#include "testing/Files.h"
#include "testing/SaveTargets.h"
#include "testing/SmallDisk.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace forms;
using forms::testing::Prompt;
using forms::testing::ScriptedModal;

namespace {

using forms::testing::expectEveryName;
using forms::testing::fileContents;
using forms::testing::makeSaveTarget;
using forms::testing::restoreFolder;
using forms::testing::SaveTarget;
using forms::testing::saveTargets;
using forms::testing::SavingAs;
using forms::testing::writeFile;

// The title begins with a space, and that space is part of the expected prompt; kSaveError's title
// has none. Trimming it here would make the comparisons with the shown prompt fail.
const Prompt kInputError{Prompt::MessageBox, "数据输入错误！", MsgBoxStyle::Critical, " 错误信息"};
const Prompt kSaveError{Prompt::MessageBox, "保存文件失败！", MsgBoxStyle::Critical, "错误信息"};

// Each test gets a newly started form, a temporary folder standing in for drive D, and a
// ScriptedModal that answers dialogs and records prompts. Tests act through add() or addQuickly()
// and saveAs(), then compare three views of the same entries: the prompts shown, the lines in the
// list and the bytes in the saved file.
class ScoreEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drive D, where the dialog opens, is a folder of the test's own.
        savedDriveD = runtimeSettings()->value(QStringLiteral("drives/D"));
        // Redirected before the form starts, so the program runs with the temporary folder as its
        // drive D from the beginning.
        runtimeSettings()->setValue(QStringLiteral("drives/D"), driveD.path());
        form = &forms::testing::startProgram<frmScoreEntry>();
    }
    void TearDown() override
    {
        // An invalid QVariant means the key was not set before the test. It is then removed again,
        // since writing the invalid value back would leave a key that was not there.
        if (savedDriveD.isValid())
            runtimeSettings()->setValue(QStringLiteral("drives/D"), savedDriveD);
        else
            runtimeSettings()->remove(QStringLiteral("drives/D"));
        // An answer left over means that a dialog the test scripted never opened, which the other
        // checks could miss.
        EXPECT_EQ(modal.unused(), 0u);
    }

    // Replaces a box's text by key presses. The old text is selected and deleted first, so an
    // empty text leaves the box empty instead of keeping what was there.
    static void retype(TextBox *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        forms::testing::pressKey(box, Qt::Key_Delete);
        forms::testing::type(box, text);
    }

    // Types the entry into the two boxes and clicks the add button.
    void add(const QString &code, const QString &score)
    {
        retype(form->txtCode, code);
        retype(form->txtScore, score);
        forms::testing::click(form->cmdAdd);
    }

    void addManyEntries();

    // The same for many entries, with the texts set rather than typed.
    void addQuickly(const QString &code, const QString &score)
    {
        form->txtCode->setText(code);
        form->txtScore->setText(score);
        forms::testing::click(form->cmdAdd);
    }

    // Scripts the dialog's answer and then clicks save. The answer has to be queued first because
    // the dialog opens and closes within the click.
    void saveAs(const QString &path)
    {
        modal.chooseFile(path);
        forms::testing::click(form->cmdSave);
    }

    QStringList listLines() const
    {
        QStringList lines;
        for (int i = 0; i < form->lstStu->listCount(); ++i)
            lines << form->lstStu->list(i);
        return lines;
    }

    // Holds after an accepted and after a rejected entry alike: a rejected text is not left in the
    // boxes for correction.
    void expectClearedWithFocusOnTheNumber()
    {
        EXPECT_EQ(form->txtCode->text(), QString());
        EXPECT_EQ(form->txtScore->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), form->txtCode);
    }

    QTemporaryDir driveD;
    // Drive D's setting from before the test; invalid if there was none.
    QVariant savedDriveD;
    ScriptedModal modal;
    frmScoreEntry *form = nullptr;
};

TEST_F(ScoreEntry, OpensEmptyWithTheFocusOnTheStudentNumberAndTabsThroughTheControls)
{
    EXPECT_EQ(form->caption(), QStringLiteral("输入学生信息"));
    EXPECT_EQ(form->clientArea()->size(), QSize(235, 132));
    EXPECT_EQ(form->lstStu->listCount(), 0);
    EXPECT_EQ(form->lblMsg->caption(), QStringLiteral("学号  成绩"));
    EXPECT_EQ(form->fraStu->caption(), QStringLiteral("输入学生信息"));
    EXPECT_EQ(form->lblCode->caption(), QStringLiteral("学号"));
    EXPECT_EQ(form->lblScore->caption(), QStringLiteral("成绩"));
    EXPECT_EQ(form->cmdAdd->caption(), QStringLiteral("添 加"));
    EXPECT_EQ(form->cmdSave->caption(), QStringLiteral("保 存"));
    EXPECT_EQ(QApplication::focusWidget(), form->txtCode);
    // Starts from txtCode, checked just above, and presses Tab five times. The last step wraps
    // from cmdSave back to txtCode, so the list covers the whole cycle.
    for (QWidget *next : std::initializer_list<QWidget *>{form->txtScore, form->lstStu, form->cmdAdd, form->cmdSave,
                                                          form->txtCode}) {
        forms::testing::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(ScoreEntry, ControlsStandWhereTheLayoutPutsThem)
{
    struct Case {
        QWidget *control;
        QWidget *container;
        QRect pixels;
    };
    const Case cases[] = {
        {form->cmdSave, form->clientArea(), {128, 96, 49, 25}}, {form->cmdAdd, form->clientArea(), {72, 96, 49, 25}},
        {form->lstStu, form->clientArea(), {136, 24, 89, 64}},  {form->fraStu, form->clientArea(), {8, 8, 121, 81}},
        {form->txtScore, form->fraStu, {40, 48, 73, 18}},       {form->txtCode, form->fraStu, {40, 24, 73, 18}},
        {form->lblScore, form->fraStu, {8, 48, 25, 17}},        {form->lblCode, form->fraStu, {8, 24, 25, 17}},
        {form->lblMsg, form->clientArea(), {152, 8, 73, 17}},
    };
    for (const Case &c : cases) {
        // The control's origin is mapped into its expected container, so the boxes and labels
        // inside fraStu are measured from the frame and not from the form.
        const QRect placed(c.control->mapTo(c.container, QPoint(0, 0)), c.control->size());
        EXPECT_EQ(placed, c.pixels) << c.control->objectName().toStdString();
    }
    EXPECT_EQ(form->txtCode->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(form->txtScore->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(form->lstStu->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ScoreEntry, AssistiveToolsReadTheFormAndItsControlsByWhatTheyAre)
{
    struct Case {
        QWidget *widget;
        QAccessible::Role role;
        // Null for a control whose role alone is checked.
        const char *name;
    };
    const Case cases[] = {
        {form, QAccessible::Window, "输入学生信息"},      {form->fraStu, QAccessible::Grouping, "输入学生信息"},
        {form->lblCode, QAccessible::StaticText, "学号"}, {form->txtCode, QAccessible::EditableText, nullptr},
        {form->lstStu, QAccessible::List, nullptr},
        {form->cmdAdd, QAccessible::Button, "添 加"},
        {form->cmdSave, QAccessible::Button, "保 存"},
    };
    for (const Case &c : cases) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(node, nullptr) << c.widget->objectName().toStdString();
        EXPECT_EQ(node->role(), c.role) << c.widget->objectName().toStdString();
        if (c.name) {
            EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.widget->objectName().toStdString();
        }
    }
}

TEST_F(ScoreEntry, ScoreTextsAreAcceptedOrRejected)
{
    struct Case {
        const char *score;
        std::optional<short> stored;
    };
    // Surrounding spaces are ignored and a half goes to the even neighbour: 95.5 gives 96, but
    // 94.5 gives 94. The limits are those of a 16-bit integer, so 32767 is stored and 32768 is
    // refused. The last text lies just above a half and gives 3; read as a double it would be
    // exactly 2.5 and give 2.
    const Case cases[] = {
        {" 95 ", 95},          {"95.5", 96},          {"94.5", 94},         {"", std::nullopt},
        {"abc", std::nullopt}, {"32768", std::nullopt}, {"-32769", std::nullopt}, {"32767", 32767},
        {"-32768", -32768},    {"2.50000000000000000001", 3},  // rounded as written, not as the double 2.5
    };
    // Both expectations grow only on accepted scores. Comparing the full list after each case
    // therefore also shows that a rejected score added no line and disturbed no earlier one.
    QStringList expectedLines;
    QByteArray expectedFile;
    for (const Case &c : cases) {
        // Drops the previous case's prompts, so that the exact comparison below sees this case's
        // alone.
        modal.clear();
        add("A01", QString::fromUtf8(c.score));
        if (c.stored) {
            // The score starts in the twelfth column: three characters of number and eight spaces
            // here, five and six in "32766      66".
            expectedLines << "A01        " + QString::number(*c.stored);
            expectedFile += "\"A01\"," + QByteArray::number(*c.stored) + "\r\n";
            EXPECT_TRUE(modal.prompts().empty()) << c.score;
        } else {
            EXPECT_EQ(modal.prompts(), std::vector<Prompt>{kInputError}) << c.score;
        }
        EXPECT_EQ(listLines(), expectedLines) << c.score;
        expectClearedWithFocusOnTheNumber();
    }
    // A save holds exactly the entries the list shows.
    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    saveAs(path);
    EXPECT_EQ(fileContents(path), expectedFile);
}

TEST_F(ScoreEntry, TheScoreFileHoldsEveryEntryByteForByte)
{
    struct Case {
        const char *code;
        const char *score;
        QByteArray record;
    };
    // The expected records show the format: the number in quotes, a comma, the bare score, then CR
    // LF. An empty number is accepted, outer spaces are dropped, a Chinese character takes two
    // bytes (张 is D5 C5), and a quote inside the number is written as it is, not doubled.
    const Case cases[] = {
        {"A01", "95", "\x22\x41\x30\x31\x22\x2C\x39\x35\x0D\x0A"},
        {"B7", "-5", "\x22\x42\x37\x22\x2C\x2D\x35\x0D\x0A"},
        {"", "0", "\x22\x22\x2C\x30\x0D\x0A"},
        {"  张三丰 ", "60", "\x22\xD5\xC5\xC8\xFD\xB7\xE1\x22\x2C\x36\x30\x0D\x0A"},
        {"a\"b,c", "1", "\x22\x61\x22\x62\x2C\x63\x22\x2C\x31\x0D\x0A"},
        {"max", "32767", "\"max\",32767\r\n"},
        {"min", "-32768", "\"min\",-32768\r\n"},
    };
    QByteArray expected;
    for (const Case &c : cases) {
        add(QString::fromUtf8(c.code), QString::fromUtf8(c.score));
        expected += c.record;
    }
    EXPECT_TRUE(modal.prompts().empty());

    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    saveAs(path);
    EXPECT_EQ(fileContents(path), expected);
    ASSERT_EQ(modal.saveFileRequests().size(), 1u);
    // The first request offers no file name and opens in drive D's folder.
    EXPECT_EQ(modal.saveFileRequests()[0],
              (SaveFileRequest{"保存文件", QDir::cleanPath(driveD.path()), "", "*.dat|*.dat", true}));

    // Again to the same file: the same bytes. The dialog offers the path chosen last, in its folder.
    saveAs(path);
    EXPECT_EQ(fileContents(path), expected);
    ASSERT_EQ(modal.saveFileRequests().size(), 2u);
    EXPECT_EQ(modal.saveFileRequests()[1].fileName, path);
    EXPECT_EQ(modal.saveFileRequests()[1].folder, QDir::cleanPath(driveD.path()));

    // After more adds a save holds the earlier records first.
    add("C3", "70");
    saveAs(path);
    EXPECT_EQ(fileContents(path), expected + "\"C3\",70\r\n");
    EXPECT_EQ(modal.prompts().size(), 3u);  // the three dialogs, and no message
}

TEST_F(ScoreEntry, CancelInTheDialogTouchesNothingAndALaterSaveWorks)
{
    add("A01", "95");
    modal.cancelFileDialog();
    forms::testing::click(form->cmdSave);
    // Cancel is reported like a failed save: the dialog is followed by the save error message.
    EXPECT_EQ(modal.prompts(), (std::vector<Prompt>{{Prompt::SaveFileDialog, "", MsgBoxStyle::OkOnly, "保存文件"}, kSaveError}));
    EXPECT_EQ(QDir(driveD.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    saveAs(path);
    EXPECT_EQ(fileContents(path), "\"A01\",95\r\n");
}

TEST_F(ScoreEntry, AFailedSaveLeavesThePreviousFileAndALaterSaveWorks)
{
    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    const QByteArray previous = "\"OLD\",1\r\n";
    struct Case {
        const char *fault;
        std::function<void()> save;
        QString target;
    };
    // The order matters. The first case needs an empty list; the loop adds an entry after it, so
    // the later cases have something to save and fail for their own reason. In the missing folder
    // case the target stays the existing file, which must not change although the save was aimed
    // elsewhere.
    const Case cases[] = {
        {"no entries yet", [&] { saveAs(path); }, path},
        {"cancel", [&] { modal.cancelFileDialog(); forms::testing::click(form->cmdSave); }, path},
        {"missing folder", [&] { saveAs(driveD.filePath(QStringLiteral("missing/scores.dat"))); }, path},
        {"write-protected file",
         [&] {
             QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             saveAs(path);
         },
         path},
    };
    for (const Case &c : cases) {
        // Puts the old file back for each case, so one case's outcome can't hide the next one's.
        writeFile(c.target, previous);
        modal.clear();
        c.save();
        // The dialog's own prompt comes first, so the message is looked for at the end.
        EXPECT_EQ(modal.prompts().back(), kSaveError) << c.fault;
        EXPECT_EQ(fileContents(c.target), previous) << c.fault;
        // The folder may hold scores.dat and nothing else, so a temporary file left behind by a
        // failed save would show here.
        EXPECT_EQ(QDir(QFileInfo(c.target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scores.dat"})
            << c.fault;
        // Undoes the write-protected case, so that the final save can write the file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (form->lstStu->listCount() == 0)
            add("A01", "95");
    }
    saveAs(path);
    // One record is 10 bytes: 5 for the quoted number, 1 for the comma, 2 for the score and 2 for
    // CR LF.
    EXPECT_EQ(fileContents(path).left(10), "\"A01\",95\r\n");
    EXPECT_EQ(fileContents(path).count('\n'), form->lstStu->listCount());
}

// Enough entries that their records pass both the small disk and the file size limit below.
void ScoreEntry::addManyEntries()
{
    // Adds 学号0 to 学号1999, each with score 100. A record takes 12 bytes plus its digits, 30890
    // bytes in all. The loop counts list lines, so it ends only if the adds are accepted.
    while (form->lstStu->listCount() < 2000)
        addQuickly(QStringLiteral("学号%1").arg(form->lstStu->listCount()), "100");
}

TEST_F(ScoreEntry, ASaveWithNoEntriesFailsWithTheMessageAndTouchesNoFileEachWay)
{
    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    const QByteArray previous = "\"OLD\",1\r\n";
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, driveD.path(), previous)) {
            // A target that can't be made is passed over for an ordinary user, but counts as a
            // failure when running as root.
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        // Equal contents alone would not prove that the file was left alone. An unchanged inode
        // shows that it was not replaced by a new file, and an unchanged modification time that it
        // was not rewritten with the same bytes.
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        modal.clear();
        {
            // Scoped to the save alone, so that the checks below run after saver is gone.
            SavingAs saver(c);
            saveAs(path);
        }
        EXPECT_EQ(modal.prompts().back(), kSaveError);
        expectEveryName(driveD.path(), previous);
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    restoreFolder(driveD.path());
    // A file not there yet is not made.
    const QString fresh = driveD.filePath(QStringLiteral("new.dat"));
    modal.clear();
    saveAs(fresh);
    EXPECT_EQ(modal.prompts().back(), kSaveError);
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(ScoreEntry, ASaveOnAFullDiskFailsWithTheMessageAndKeepsTheOldFileEachWay)
{
    forms::testing::SmallDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << "no small tmpfs could be mounted here (that needs the right to mount)";
    const QString onDisk = disk.filePath(QStringLiteral("scores.dat"));
    const QByteArray previous = QByteArray("\"OLD\",1\r\n").repeated(700);  // over two pages
    // Once is enough for all targets, because a failed save leaves the entries in the form; the
    // count at the end checks that.
    addManyEntries();
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, disk.path(), previous)) {
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        modal.clear();
        {
            SavingAs saver(c);
            saveAs(onDisk);
        }
        EXPECT_EQ(modal.prompts().back(), kSaveError);
        expectEveryName(disk.path(), previous);
    }
    restoreFolder(disk.path());
    EXPECT_EQ(form->lstStu->listCount(), 2000);
}

TEST_F(ScoreEntry, ASaveBeyondTheFileSizeLimitFailsWithTheMessageAndKeepsTheOldFileEachWay)
{
    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    // 300 records of 9 bytes make 2700, under the 4096-byte limit, while the new records come to
    // far more. The old file fits; the save can't.
    const QByteArray previous = QByteArray("\"OLD\",1\r\n").repeated(300);
    addManyEntries();
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, driveD.path(), previous)) {
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        modal.clear();
        // The save in a child process: the limit is the child's alone.
        const auto result = forms::testing::underFileSizeLimit(4096, [&] {
            SavingAs saver(c);
            saveAs(path);
            // The parent does not see the prompts recorded in the child, so the verdict travels
            // back as the exit code.
            return modal.prompts().back() == kSaveError ? 0 : 1;
        });
        // Writing past the limit raises SIGXFSZ, which ends a process by default. The save has to
        // survive it and report an ordinary error.
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 0) << "the save did not end in its message";
        expectEveryName(driveD.path(), previous);
    }
    restoreFolder(driveD.path());
    // Without the limit the same save holds every entry.
    modal.clear();
    saveAs(path);
    // The single prompt is the dialog itself; no message follows it.
    EXPECT_EQ(modal.prompts().size(), 1u);
    EXPECT_EQ(fileContents(path).count('\n'), 2000);
}

TEST_F(ScoreEntry, AStudentNumberOfAnyLengthIsKeptWhole)
{
    const QString longCode = QString(20000, QLatin1Char('A')) + QString(20000, QChar(u'张'));
    QApplication::clipboard()->setText(longCode);
    form->txtCode->setFocus();
    forms::testing::pressKey(form->txtCode, Qt::Key_V, Qt::ControlModifier);
    retype(form->txtScore, "60");
    forms::testing::click(form->cmdAdd);
    EXPECT_TRUE(modal.prompts().empty());
    // A number longer than its column is not cut; one space still separates it from the score.
    // EXPECT_TRUE keeps a failure from printing two strings of 40000 characters.
    EXPECT_TRUE(form->lstStu->list(0) == longCode + " 60");

    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    saveAs(path);
    const QByteArray saved = fileContents(path);
    // Opening quote, 20000 one-byte letters, 20000 two-byte characters, closing quote, comma, two
    // digits and CR LF: 60007 bytes.
    EXPECT_EQ(saved.size(), 1 + 20000 + 2 * 20000 + 1 + 1 + 2 + 2);
    EXPECT_TRUE(saved.startsWith("\"AAAA"));
    EXPECT_TRUE(saved.endsWith("\xD5\xC5\",60\r\n"));
}

TEST_F(ScoreEntry, AStudentNumberWithALineBreakOrNulIsRefusedAndATabIsKept)
{
    struct Case {
        QString pasted;
        bool accepted;
    };
    // A line break or NUL is refused wherever it stands, even a lone CR at the end, which is not
    // trimmed away like outer spaces.
    const Case cases[] = {
        {QStringLiteral("A01\r\nB02"), false}, {QStringLiteral("A01\nB02"), false},
        {QStringLiteral("A01\r"), false},      {QStringLiteral("A01") + QChar(0) + QStringLiteral("B02"), false},
        {QStringLiteral("A01\tB02"), true},
    };
    QByteArray expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        modal.clear();
        QApplication::clipboard()->setText(c.pasted);
        form->txtCode->setFocus();
        forms::testing::pressKey(form->txtCode, Qt::Key_V, Qt::ControlModifier);
        // Shows that the box itself keeps the break or NUL, so the refusal below comes from the
        // add button.
        ASSERT_EQ(form->txtCode->text(), c.pasted);  // pasted as it was
        retype(form->txtScore, "60");
        forms::testing::click(form->cmdAdd);
        if (c.accepted) {
            EXPECT_TRUE(modal.prompts().empty());
            expected += "\"" + c.pasted.toLatin1() + "\",60\r\n";
        } else {
            EXPECT_EQ(modal.prompts(), std::vector<Prompt>{kInputError});  // the one message, naming no cause
        }
        // Each accepted record ends in one line feed, so counting them gives the number of lines
        // the list should have.
        EXPECT_EQ(form->lstStu->listCount(), expected.count('\n'));
        expectClearedWithFocusOnTheNumber();
    }
    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    saveAs(path);
    EXPECT_EQ(fileContents(path), "\"A01\tB02\",60\r\n");
}

TEST_F(ScoreEntry, TheListHoldsAtMost32767EntriesAndTheFileAgreesWithIt)
{
    for (int k = 0; k < kMaxEntries; ++k)
        addQuickly(QString::number(k), QString::number(k % 100));
    EXPECT_TRUE(modal.prompts().empty());
    add("extra", "1");
    // The entry past the limit is refused with the same message as a bad score, although its texts
    // are valid.
    EXPECT_EQ(modal.prompts(), std::vector<Prompt>{kInputError});
    EXPECT_EQ(form->lstStu->listCount(), kMaxEntries);
    // Indexes start at 0, so the last entry is number 32766, with score 32766 % 100 = 66.
    EXPECT_EQ(form->lstStu->list(kMaxEntries - 1), QStringLiteral("32766      66"));

    const QString path = driveD.filePath(QStringLiteral("scores.dat"));
    saveAs(path);
    const QByteArray saved = fileContents(path);
    EXPECT_EQ(saved.count('\n'), kMaxEntries);
    EXPECT_TRUE(saved.endsWith("\"32766\",66\r\n"));
    EXPECT_FALSE(saved.contains("extra"));
}

} // namespace
