/*
 * Drives placed instances of the control through a host form and looks at what they show. The
 * fixture registers the library, opens the form and holds a clock that moves only when a test
 * advances it, so a tick comes at an exact time without waiting. Tests that need pictures of their
 * own map drive E to a temporary folder and write panda1.bmp and panda2.bmp there, under the names
 * the control loads. After each test the form is deleted and the library must report that no
 * instance is left.
 */
#include "FlipPictureTesting.h"
#include "com/Hosting.h"
#include "files/Picture.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Image.h"
#include "core/Settings.h"
#include "forms/kinds/TimerControl.h"
#include "forms/kinds/UserControl.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"
#include "testing/TestClock.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace forms;
namespace drive = forms::testing;

namespace {

// The folder of the control's two fixed paths, seen from the root of drive E and with forward
// slashes. The sample files and the tests' temporary drives both use it.
const QString kPictures = QStringLiteral("coursework/第8章/例子");

// A host form with FlipPicture registered, its timers on a clock the test advances.
class FlipPictureHost : public RegisteredFlipPicture {
protected:
    void SetUp() override
    {
        // Registration comes first, since place() finds the control through its ProgID in the
        // store.
        RegisteredFlipPicture::SetUp();
        host = new Form({{"frmHost", formRow, 0, 0, 4500, 1500, "host"}, {}});
        drive::showAndWait(host);
    }
    // The order matters: deleting the form takes the controls on it along, and only then can
    // canUnloadNow show that none is held elsewhere. The library is unregistered last. If a test
    // has already deleted the form, the QPointer is null and the delete does nothing.
    void TearDown() override
    {
        delete host.data();
        EXPECT_EQ(exports.canUnloadNow(), com::S_OK);
        RegisteredFlipPicture::TearDown();
    }

    // One more instance on the host form. One that cannot be placed ends the test with the reason,
    // never with a null control for the test to go on with.
    UserControl *place(int left = 0)
    {
        QWidget *placed = nullptr;
        const com::HRESULT result = com::placeControl(host, kProgId, left, 0, &placed);
        // A cast of null gives null, so the one check below covers both a missing widget and a
        // widget of another type; placed tells the two apart in the message.
        auto *control = dynamic_cast<UserControl *>(placed);
        if (com::failed(result) || !control)
            throw std::runtime_error(QStringLiteral("%1 was not placed: result 0x%2, %3")
                                         .arg(kProgId)
                                         .arg(std::uint32_t(result), 8, 16, QLatin1Char('0'))
                                         .arg(placed ? QStringLiteral("no user control") : QStringLiteral("no widget"))
                                         .toStdString());
        return control;
    }

    static Image *image(UserControl *control) { return control->control<Image>("Image1"); }

    // Which picture an instance shows: "first", "second", "none", or "other".
    static std::string shown(UserControl *control)
    {
        // Images are compared by their content, so the picture need not come from the same load as
        // the sample it is held against.
        const QImage picture = image(control)->picture().image();
        if (picture.isNull())
            return "none";
        if (picture == firstPicture())
            return "first";
        if (picture == secondPicture())
            return "second";
        return "other";
    }

    static QImage firstPicture() { return Picture::fromFile(samples("panda1.bmp")).image(); }
    static QImage secondPicture() { return Picture::fromFile(samples("panda2.bmp")).image(); }
    static QString samples(const QString &name) { return QStringLiteral(FORMS_SAMPLES_DIR "/") + kPictures + "/" + name; }

    // Drive E points at a folder of the test's own.
    void mapDriveE(const QTemporaryDir &dir)
    {
        // Creates the whole folder chain, without which write() could not save into it.
        QDir(dir.path()).mkpath(kPictures);
        runtimeSettings()->setValue(QStringLiteral("drives/E"), dir.path());
    }

    static void write(const QTemporaryDir &dir, const QString &name, const QImage &picture)
    {
        ASSERT_TRUE(picture.save(dir.filePath(kPictures + "/" + name), "BMP"));
    }

    // Made with the fixture, before SetUp builds the form, and destroyed after TearDown has
    // deleted it, so the clock outlasts the timers on the form.
    drive::TestClock clock;
    QPointer<Form> host;
};

TEST_F(FlipPictureHost, ANewInstanceHasItsSizeAnEmptyStretchedImageAndARunningTimer)
{
    UserControl *control = place(600);
    ASSERT_NE(control, nullptr);
    // At 15 twips a pixel, 600 / 15 = 40 gives the left edge; the image's 735 x 615 twips below
    // give 49 x 41 pixels.
    EXPECT_EQ(control->geometry(), QRect(40, 0, 50, 43)) << "750 x 645 twips";
    Image *picture = image(control);
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 49, 41)) << "735 x 615 twips";
    EXPECT_TRUE(picture->stretch());
    EXPECT_TRUE(picture->picture().isNull());
    auto *timer = control->control<TimerControl>("Timer1");
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isEnabled());
}

// The early instance ticks at 1000, 2000 and so on, the late one, placed at 500, at 1500, 2500 and
// so on. Each has a turn of its own: a shared one would let the late instance start with the
// second picture.
TEST_F(FlipPictureHost, TwoInstancesHalfASecondApartEachStartWithTheFirstPictureThenAlternate)
{
    UserControl *early = place(0);
    clock.advance(500);
    UserControl *late = place(900);
    ASSERT_TRUE(early && late);

    struct Step {
        int at;
        const char *early;
        const char *late;
    };
    // Times are absolute. 999 and 1499 lie one millisecond before a first tick and show that
    // nothing comes early.
    const Step steps[] = {
        {999, "none", "none"},     {1000, "first", "none"},   {1499, "first", "none"},
        {1500, "first", "first"},  {2000, "second", "first"}, {2500, "second", "second"},
        {3000, "first", "second"}, {3500, "first", "first"},  {4000, "second", "first"},
    };
    for (const Step &step : steps) {
        // The clock takes a distance, not a time: at the first step it stands at 500, so it
        // advances by 499.
        clock.advance(step.at - clock.now());
        EXPECT_EQ(shown(early), step.early) << "at " << step.at;
        EXPECT_EQ(shown(late), step.late) << "at " << step.at;
    }
}

// Assistive tools read the placed control by the name its library gives it, and its picture by
// the file it shows.
TEST_F(FlipPictureHost, ThePlacedControlAndItsPictureHaveNamesOfTheirOwn)
{
    UserControl *control = place();
    ASSERT_NE(control, nullptr);
    const auto nameOf = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(nameOf(control), "FlipPicture");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->role(), QAccessible::Grouping);
    clock.advance(1000);
    EXPECT_EQ(nameOf(image(control)), "panda1");
    clock.advance(1000);
    EXPECT_EQ(nameOf(image(control)), "panda2");
}

TEST_F(FlipPictureHost, EveryTickReadsThePictureFromDiskAnew)
{
    QTemporaryDir dir;
    mapDriveE(dir);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QImage blue = red;
    blue.fill(qRgb(0, 0, 255));
    write(dir, "panda1.bmp", red);
    // The second picture is red as well, so blue can come only from the rewritten first file.
    write(dir, "panda2.bmp", red);
    UserControl *control = place();
    clock.advance(1000);
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(255, 0, 0));
    write(dir, "panda1.bmp", blue);
    // Two ticks: the one at 2000 shows the second picture, the one at 3000 comes back to the
    // first, which is blue by now.
    clock.advance(2000);
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(FlipPictureHost, APictureOfAnySizeFillsExactlyTheImagesSizeAtTheTopLeftCorner)
{
    QTemporaryDir dir;
    mapDriveE(dir);
    UserControl *control = place();
    // A green background makes the pixels just outside the image tell whether the red picture
    // spills over.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    control->setPalette(palette);
    // Smaller than the image, of quite another shape, exactly its size, and larger.
    for (const QSize size : {QSize(1, 1), QSize(3, 200), QSize(49, 41), QSize(640, 480)}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        write(dir, "panda1.bmp", picture);
        // Each pass is a single tick and the turn alternates, so both files must hold the new
        // size.
        write(dir, "panda2.bmp", picture);
        clock.advance(1000);
        EXPECT_EQ(image(control)->geometry(), QRect(0, 0, 49, 41)) << size.width() << " x " << size.height();
        const QImage seen = control->grab().toImage();
        EXPECT_EQ(seen.pixel(0, 0), qRgb(255, 0, 0));
        // The image covers 0 to 48 across and 0 to 40 down: (48, 40) is its last pixel, and (49,
        // 40) and (48, 41) are the first ones beyond it.
        EXPECT_EQ(seen.pixel(48, 40), qRgb(255, 0, 0)) << size.width() << " x " << size.height();
        EXPECT_EQ(seen.pixel(49, 40), qRgb(0, 255, 0));
        EXPECT_EQ(seen.pixel(48, 41), qRgb(0, 255, 0));
    }
}

TEST_F(FlipPictureHost, TheImageKeepsItsPlaceAndSizeWhenTheHostResizesTheControl)
{
    UserControl *control = place();
    clock.advance(1000);
    // Larger than the image, smaller than it, and back to the control's own size.
    for (const QSize size : {QSize(200, 150), QSize(20, 10), QSize(50, 43)}) {
        control->resize(size);
        EXPECT_EQ(image(control)->geometry(), QRect(0, 0, 49, 41));
    }
}

TEST_F(FlipPictureHost, APictureThatCannotBeLoadedKeepsThePictureAndTheTurnAndIsToldOnce)
{
    QTemporaryDir dir;
    mapDriveE(dir);
    drive::ScriptedModal modal;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    write(dir, "panda1.bmp", red);
    QFile notAPicture(dir.filePath(kPictures + "/panda2.bmp"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();

    UserControl *control = place();
    clock.advance(1000);
    ASSERT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(255, 0, 0));
    ::testing::internal::CaptureStderr();
    // Three ticks, at 2000, 3000 and 4000. All of them try the second picture, since a failed load
    // does not pass the turn, yet only the first may write a line.
    clock.advance(3000);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(255, 0, 0)) << "the last picture stays";
    EXPECT_NE(told.find("panda2.bmp"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << "told once: " << told;
    EXPECT_TRUE(modal.prompts().empty()) << "no message box in the host";
    EXPECT_FALSE(Program::hasEnded());

    // The failed tick left the turn with the second picture: it comes as soon as it loads.
    QImage blue = red;
    blue.fill(qRgb(0, 0, 255));
    write(dir, "panda2.bmp", blue);
    clock.advance(1000);
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(0, 0, 255));
    // After the second picture has loaded, the turn goes back to the first.
    clock.advance(1000);
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(255, 0, 0));

    // A pipe at the path is no picture: reading it would hold the host's UI thread each second.
    QFile::remove(dir.filePath(kPictures + "/panda2.bmp"));
    // The path holds characters outside ASCII, so it is converted to the file system's encoding
    // for the C call.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(kPictures + "/panda2.bmp")).constData(), 0600), 0);
    // Two ticks, both with the turn at the second picture. A load that waited on the pipe would
    // never return, as nothing writes to it.
    clock.advance(2000);
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(255, 0, 0));

    // A missing file, or a missing drive, is no different.
    QFile::remove(dir.filePath(kPictures + "/panda2.bmp"));
    // The folder "gone" is never created, so the drive's root itself is missing.
    runtimeSettings()->setValue(QStringLiteral("drives/E"), dir.filePath("gone"));
    clock.advance(5000);
    EXPECT_EQ(image(control)->picture().image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(FlipPictureHost, ADestroyedInstanceStopsItsTimer)
{
    UserControl *control = place();
    // Watches the timer without owning it: the pointer turns null if the control takes its timer
    // along.
    const QPointer<TimerControl> timer = control->control<TimerControl>("Timer1");
    UserControl *other = place(900);
    delete control;
    EXPECT_TRUE(timer.isNull());
    // Goes past the time at which the deleted instance would have ticked; the other one must still
    // get its own tick.
    clock.advance(1000);
    EXPECT_EQ(shown(other), "first");
    // The host deleted both widgets: the instances are released, the form still open.
    delete other;
    // No event loop runs here, so deletions put off with deleteLater are carried out by hand
    // before the library is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exports.canUnloadNow(), com::S_OK);
    EXPECT_TRUE(host);
}

} // namespace
