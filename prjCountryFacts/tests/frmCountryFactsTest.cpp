/*
 * Drives the form by clicks and reads back, as one short string, what the shared place of image
 * and label shows. The CountryFacts tests load the flags from wherever the fixed paths lead in the
 * test run. The FlagFiles tests first map drive E to a temporary folder, so they decide which
 * files exist and what they hold. Tests that loop over cases reset the application and start a new
 * form for each case.
 */
#include "frmCountryFacts.h"

#include "files/Picture.h"
#include "core/Settings.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::Prompt;
using forms::testing::ScriptedModal;


// What the shared place of image and label shows: "flag:<path>" (the picture compared pixel for
// pixel with the file's), "label:<caption>", "nothing", or "both" (never wanted).
std::string shown(frmCountryFacts &form)
{
    // isVisibleTo asks whether the control would show if the form did, so the answer does not
    // depend on the form being on screen.
    const bool image = form.Image1->isVisibleTo(&form);
    const bool label = form.Label1->isVisibleTo(&form);
    if (image && label)
        return "both";
    if (label)
        return "label:" + form.Label1->caption().toStdString();
    if (!image)
        return "nothing";
    // A null picture gets its own answer, so that a failed test tells an empty image from a wrong
    // one.
    if (form.Image1->picture().isNull())
        return "flag:empty";
    // The files are read again here, so the comparison holds only while they are unchanged since
    // the form loaded its picture.
    for (const QString &path : {kChinaFlagPath, kUsaFlagPath})
        if (form.Image1->picture().image() == loadPicture(path).image())
            return "flag:" + path.toStdString();
    return "flag:another picture";
}

// What shown() answers for the two flags, built from the same path constants that the form loads
// from.
const std::string kChinaFlag = "flag:" + kChinaFlagPath.toStdString();
const std::string kUsaFlag = "flag:" + kUsaFlagPath.toStdString();

// Clicks the named buttons in the order given; a later one in the same frame replaces an earlier
// choice.
void choose(frmCountryFacts &form, std::initializer_list<const char *> options)
{
    for (const char *option : options)
        click(form.control<OptionButton>(option));
}

TEST(CountryFacts, EveryCombinationOfTheTwoGroupsShowsItsFact)
{
    struct Case {
        const char *country; // the button clicked in the country group; null: none
        const char *fact;    // the same in the fact group
        std::string expected;
    };
    // Three states of each group (none, first button, second button) give nine cases. The null
    // entries pin the defaults: no country counts as the United States, no fact as the capital.
    const Case cases[] = {
        {nullptr, nullptr, "label:首都是华盛顿"},
        {nullptr, "optFlag", kUsaFlag},
        {nullptr, "OptCapital", "label:首都是华盛顿"},
        {"optCn", nullptr, "label:首都是北京"},
        {"optCn", "optFlag", kChinaFlag},
        {"optCn", "OptCapital", "label:首都是北京"},
        {"optUSA", nullptr, "label:首都是华盛顿"},
        {"optUSA", "optFlag", kUsaFlag},
        {"optUSA", "OptCapital", "label:首都是华盛顿"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.country ? c.country : "-") + " " + (c.fact ? c.fact : "-");
        // Comes before each start, so that no choice or picture carries over from the case before.
        Application::resetForTesting();
        frmCountryFacts &form = forms::testing::startProgram<frmCountryFacts>();
        EXPECT_EQ(shown(form), "nothing") << what;
        for (const char *option : {c.country, c.fact})
            if (option)
                click(form.control<OptionButton>(option));
        EXPECT_EQ(shown(form), "nothing") << what << ", before 确定";
        click(form.cmdOk);
        EXPECT_EQ(shown(form), c.expected) << what;
    }
}

TEST(CountryFacts, AnOptionButtonClearsOnlyTheOtherOfItsFrame)
{
    frmCountryFacts &form = forms::testing::startProgram<frmCountryFacts>();
    choose(form, {"optCn", "optFlag"});
    // Only the country changes here, so optFlag must keep its value while optCn loses it.
    choose(form, {"optUSA"});
    EXPECT_FALSE(form.optCn->value());
    EXPECT_TRUE(form.optUSA->value());
    EXPECT_TRUE(form.optFlag->value());
    choose(form, {"OptCapital"});
    EXPECT_FALSE(form.optFlag->value());
    EXPECT_TRUE(form.OptCapital->value());
    EXPECT_TRUE(form.optUSA->value());
}

TEST(CountryFacts, TheFirstFocusSelectsNothingSoAnUntouchedFormShowsWashington)
{
    frmCountryFacts &form = forms::testing::startProgram<frmCountryFacts>();
    // Among the buttons optCn has the lowest tab index, 2, and so gets the first focus. If focus
    // also selected it, the untouched form would show Beijing.
    EXPECT_TRUE(form.optCn->hasFocus());
    EXPECT_FALSE(form.optCn->value());
    click(form.cmdOk);
    EXPECT_EQ(shown(form), "label:首都是华盛顿");
}

TEST(CountryFacts, OnlyOkChangesTheDisplay)
{
    frmCountryFacts &form = forms::testing::startProgram<frmCountryFacts>();
    choose(form, {"optCn", "optFlag"});
    click(form.cmdOk);
    EXPECT_EQ(shown(form), kChinaFlag);
    // Both groups now differ from what is on show, yet the Chinese flag must stay until cmdOk is
    // clicked.
    choose(form, {"OptCapital", "optUSA"});
    EXPECT_EQ(shown(form), kChinaFlag);
    click(form.cmdOk);
    EXPECT_EQ(shown(form), "label:首都是华盛顿");
    // The capital hides the flag; the picture stays in the hidden image until a flag is loaded anew.
    EXPECT_EQ(form.Image1->picture().image(), loadPicture(kChinaFlagPath).image());
    choose(form, {"optCn"});
    EXPECT_EQ(shown(form), "label:首都是华盛顿");
    click(form.cmdOk);
    EXPECT_EQ(shown(form), "label:首都是北京");
    choose(form, {"optFlag"});
    click(form.cmdOk);
    EXPECT_EQ(shown(form), kChinaFlag);
}

// The drive of the fixed paths mapped to a folder of the test's own, which holds what each test
// puts there.
class FlagFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtimeSettings()->setValue("drives/E", drive.path());
        // Opening a QFile for writing creates the file but not its folders, so put() depends on
        // this.
        QDir(drive.path()).mkpath(folder);
    }
    // Otherwise later tests would look for drive E in a temporary folder that is already deleted.
    void TearDown() override { runtimeSettings()->remove("drives/E"); }

    // Opening with WriteOnly empties an existing file, so a second call with the same name
    // replaces the picture. The file is closed on return, before the form reads it.
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(drive.path()).filePath(folder + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A small picture of one colour (a bitmap: the loader goes by the content, not the name).
    static QByteArray pictureOf(QRgb colour)
    {
        // With one palette entry and each pixel at index 0, the picture has a single colour, which
        // a test can read at pixel (0, 0).
        QImage image(6, 4, QImage::Format_Indexed8);
        image.setColorTable({colour});
        image.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }

    QTemporaryDir drive;
    // The fixed paths' folder without the drive letter; it must change together with them.
    const QString folder = "coursework/第3章/可执行文件";
};

TEST_F(FlagFiles, TheFlagIsLoadedAnewOnEveryClickThatShowsOne)
{
    put("中国.gif", pictureOf(qRgb(255, 0, 0)));
    frmCountryFacts &form = forms::testing::startProgram<frmCountryFacts>();
    choose(form, {"optCn", "optFlag"});
    click(form.cmdOk);
    EXPECT_EQ(form.Image1->picture().image().pixel(0, 0), qRgb(255, 0, 0));
    // The name stays and the content changes: a picture kept from the first click would still be
    // red.
    put("中国.gif", pictureOf(qRgb(0, 0, 255)));
    click(form.cmdOk);
    EXPECT_EQ(form.Image1->picture().image().pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(FlagFiles, AFlagThatCannotBeLoadedIsNamedAndTheDisplayStaysAsItWas)
{
    // This file exists but cannot be decoded, while 中国.gif is not put there at all, so the two
    // cases reach two different errors.
    put("美国.gif", QByteArray("GIF89a but nothing after it"));
    struct Case {
        const char *country;
        QString expectedPrompt;
    };
    const Case cases[] = {
        {"optCn", "无法显示国旗。\n文件未找到: " + kChinaFlagPath},
        {"optUSA", "无法显示国旗。\n无效图片: " + kUsaFlagPath},
    };
    for (const Case &c : cases) {
        Application::resetForTesting();
        // A new one for each case, so that prompts() holds this case's message alone.
        ScriptedModal modal;
        frmCountryFacts &form = forms::testing::startProgram<frmCountryFacts>();
        choose(form, {c.country});
        click(form.cmdOk);
        // The first click has put a capital on show, which gives the failed load something to
        // leave in place.
        const std::string before = shown(form);
        choose(form, {"optFlag"});
        click(form.cmdOk);
        EXPECT_EQ(modal.prompts(),
                  (std::vector<Prompt>{{Prompt::MessageBox, c.expectedPrompt, MsgBoxStyle::Exclamation, Program::title()}}));
        EXPECT_EQ(shown(form), before) << c.country;
        EXPECT_FALSE(Program::hasEnded());
        // The program goes on: the capital still shows.
        choose(form, {"OptCapital"});
        click(form.cmdOk);
        EXPECT_EQ(shown(form), c.country == std::string("optCn") ? "label:首都是北京" : "label:首都是华盛顿");
    }
}

} // namespace
