// SPDX-License-Identifier: GPL-3.0-or-later
// transfold FILE [FILE]: which arguments open the window with pictures, and the window they open.
#include "transfold/app/program_start.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/builtin_pictures.h"
#include "transfold/core/native_name.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

using StartKind = ProgramStart::StartKind;

// Follows the program's arguments from their reading to the window they leave behind. The table
// tests call ReadProgramStart alone and check the kind of start, the pictures, the unused
// arguments and the message. The OpenWithFiles tests pass the accepted pictures on to
// DropStartPictures, then compare the studio's state with what the widgets show. OpenWith comes
// first in each of them, since it fills m_refused and changes the window that the later
// expectations read.
TEST(ProgramStartArguments, CommandWordsFirstElseUpToTwoPictures)
{
    struct Case {
        const char* name;
        QStringList args;
        StartKind kind;
        QStringList pictures;
        QStringList unused;
    };
    // The first argument decides. "render" or an option in first place goes to the command line,
    // while "render" after a file is a picture and an option after a file is BadUsage. "--" itself
    // is dropped and turns what follows into names, so {"--", "-x.png", "render"} gives two
    // pictures. Names beyond the second land in unused, in their order.
    const Case cases[] = {
        {"no arguments", {}, StartKind::Window, {}, {}},
        {"one picture", {"a.png"}, StartKind::Window, {"a.png"}, {}},
        {"two pictures", {"a.png", "/p/b.jpg"}, StartKind::Window, {"a.png", "/p/b.jpg"}, {}},
        {"four files", {"a", "b", "c", "d"}, StartKind::Window, {"a", "b"}, {"c", "d"}},
        {"render", {"render", "-o", "x"}, StartKind::CommandLine, {}, {}},
        {"help", {"--help"}, StartKind::CommandLine, {}, {}},
        {"short help", {"-h"}, StartKind::CommandLine, {}, {}},
        {"version", {"--version"}, StartKind::CommandLine, {}, {}},
        {"unknown option first", {"--bogus", "a.png"}, StartKind::CommandLine, {}, {}},
        {"a file named render", {"./render"}, StartKind::Window, {"./render"}, {}},
        {"render after a file is a file", {"a.png", "render"}, StartKind::Window, {"a.png", "render"}, {}},
        {"only render is a word", {"help"}, StartKind::Window, {"help"}, {}},
        {"option after a file", {"a.png", "--help"}, StartKind::BadUsage, {}, {}},
        {"files after --", {"--", "-x.png", "render"}, StartKind::Window, {"-x.png", "render"}, {}},
        {"-- after a file", {"a.png", "--", "-b.png"}, StartKind::Window, {"a.png", "-b.png"}, {}},
        {"only --", {"--"}, StartKind::Window, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramStart start = ReadProgramStart(c.args);
        EXPECT_EQ(start.kind, c.kind);
        EXPECT_EQ(start.pictures, c.pictures);
        EXPECT_EQ(start.unused, c.unused);
        // A message comes with BadUsage and with no other kind. Even "--bogus" in first place
        // leaves it empty, because that start is passed to the command line.
        EXPECT_EQ(start.message.isEmpty(), c.kind != StartKind::BadUsage);
    }
}

TEST(ProgramStartArguments, OptionAfterAFileIsNamedWithTheWayToGiveSuchAFile)
{
    const ProgramStart start = ReadProgramStart({"a.png", "-o"});
    // The message must quote the option as typed and also offer "./-o", a spelling of the same
    // file name that no longer begins with a dash.
    EXPECT_TRUE(start.message.contains("\"-o\"")) << start.message.toStdString();
    EXPECT_TRUE(start.message.contains("./-o")) << start.message.toStdString();
}

// The window as main opens it: start-up, then the pictures of the command line dropped.
class OpenWithFiles : public WindowTest {
protected:
    // Several calls in one test work on the same window, so pictures from an earlier call stay
    // unless a later one replaces them. A failed ASSERT_EQ leaves only this helper: the test goes
    // on, and m_refused still holds the earlier result.
    void OpenWith(const QStringList& args)
    {
        const ProgramStart start = ReadProgramStart(args);
        ASSERT_EQ(start.kind, StartKind::Window);
        m_refused = DropStartPictures(win(), start.pictures);
    }
    // The mode is kept in the studio and shown by the radio buttons and the two frames, so all of
    // them are checked to catch one that was not updated.
    void ExpectPictureMode()
    {
        EXPECT_TRUE(w().picMode[1]->isChecked());
        EXPECT_FALSE(w().picMode[0]->isChecked());
        EXPECT_EQ(studio().mode(), MasterMode::Picture);
        EXPECT_FALSE(w().Frame2[0]->isEnabled());
        EXPECT_FALSE(w().Frame2[1]->isEnabled());
    }
    static QSize SizeOf(const Picture& p) { return {p.width(), p.height()}; }
    QStringList m_refused; // what the last OpenWith reported
    static QImage Stretched(const Picture& picture, int width, int height)
    {
        // The expected image comes from Surface's own scaling, so it can be compared pixel for
        // pixel. The picture fills the whole area without keeping its proportion: a 200x200 one
        // becomes 360x90.
        Surface s(width, height);
        s.PaintImage(picture, 0, 0, width, height);
        return Pixels(s.qimage());
    }
};

TEST_F(OpenWithFiles, OnePictureGoesToSideZeroInPictureMode)
{
    OpenWith({WritePicture(scratch(), "wide.png", 400, 100)});
    ExpectPictureMode();
    EXPECT_EQ(SizeOf(studio().DropPic(0)), QSize(400, 100));
    EXPECT_EQ(w().DropPic[0]->picture(), studio().DropPic(0));
    EXPECT_EQ(studio().DropPic(1), SamplePicture(1));
    // The width stays 360 and the height follows the picture on side 0: 360 * 100 / 400 = 90.
    EXPECT_EQ(w().Master[0]->size(), QSize(360, 90));
    EXPECT_EQ(Pixels(studio().Master(0).qimage()), Stretched(studio().DropPic(0), 360, 90));
    // Side 1 still holds its sample picture, but its master is redrawn at the size that side 0
    // set.
    EXPECT_EQ(Pixels(studio().Master(1).qimage()), Stretched(SamplePicture(1), 360, 90));
    EXPECT_EQ(w().Wlabel->text(), "360");
}

TEST_F(OpenWithFiles, TwoPicturesGoToSidesZeroAndOneWithSideZerosProportion)
{
    // The first file is named .png but holds BMP data, and it must open all the same.
    OpenWith({WritePicture(scratch(), "wide.png", 400, 100, "BMP"),
              WritePicture(scratch(), "square.jpg", 200, 200, "JPEG")});
    ExpectPictureMode();
    EXPECT_EQ(SizeOf(studio().DropPic(0)), QSize(400, 100));
    EXPECT_EQ(SizeOf(studio().DropPic(1)), QSize(200, 200));
    EXPECT_EQ(w().DropPic[1]->picture(), studio().DropPic(1));
    EXPECT_EQ(w().Master[0]->size(), QSize(360, 90));
    // The square picture would be 360x360 by its own proportion. Both masters share one size, and
    // side 0 sets it.
    EXPECT_EQ(w().Master[1]->size(), QSize(360, 90));
    EXPECT_EQ(Pixels(studio().Master(0).qimage()), Stretched(studio().DropPic(0), 360, 90));
    EXPECT_EQ(Pixels(studio().Master(1).qimage()), Stretched(studio().DropPic(1), 360, 90));
}

TEST_F(OpenWithFiles, RelativeNamesAreReadFromTheCurrentFolderAFileNamedRenderToo)
{
    WritePicture(scratch(), "render", 300, 150);
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after OpenWith and
    // before any expectation. The relative name only has to resolve while the picture is being
    // read.
    ASSERT_TRUE(QDir::setCurrent(scratch()));
    OpenWith({"./render"});
    QDir::setCurrent(before);
    ExpectPictureMode();
    EXPECT_EQ(SizeOf(studio().DropPic(0)), QSize(300, 150));
}

// As a drop of such a file: nothing changes and nothing is said; a good second picture still
// goes to side 1.
TEST_F(OpenWithFiles, RefusedFilesChangeNothingAsTheirDropsDo)
{
    const QImage before = Pixels(studio().Master(0).qimage());
    // photo.gif holds PNG data, WritePicture's default format, and is refused, while the same
    // pixels under the name wide.png are taken further down. The second name was never written to
    // disk.
    OpenWith({WritePicture(scratch(), "photo.gif", 400, 100), scratch() + "/missing.png"});
    EXPECT_EQ(studio().mode(), MasterMode::Unchosen);
    EXPECT_TRUE(w().picMode[0]->isChecked());
    EXPECT_TRUE(w().Frame2[0]->isEnabled());
    EXPECT_EQ(studio().DropPic(0), SamplePicture(0));
    EXPECT_EQ(Pixels(studio().Master(0).qimage()), before);
    EXPECT_TRUE(m_messages.shown.isEmpty());

    OpenWith({scratch() + "/missing.png", WritePicture(scratch(), "wide.png", 400, 100)});
    ExpectPictureMode();
    EXPECT_EQ(studio().DropPic(0), SamplePicture(0));
    EXPECT_EQ(SizeOf(studio().DropPic(1)), QSize(400, 100));
}

// The window says nothing, but the program tells the one who named the files which were not
// opened and why, each by its name; the pictures it opened go unmentioned.
TEST_F(OpenWithFiles, EachRefusedFileIsReportedByName)
{
    const QString good = WritePicture(scratch(), "wide.png", 400, 100);
    OpenWith({good});
    EXPECT_EQ(m_refused, QStringList());

    QFile cut(scratch() + "/cut.jpg");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(WritePicture(scratch(), "whole.jpg", 200, 200, "JPEG"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // At most the first 300 bytes are copied, which gives a file with an accepted extension and a
    // picture that breaks off. It is closed before OpenWith so that the bytes are on disk when it
    // is read.
    cut.write(whole.read(300));
    cut.close();
    OpenWith({scratch() + "/cut.jpg", scratch() + "/photo.GIF"});
    // This one is an ASSERT because the next lines index both entries. The reports must come in
    // the order of the arguments. photo.GIF does not exist here, and only its path is looked for,
    // not the reason given.
    ASSERT_EQ(m_refused.size(), 2);
    EXPECT_TRUE(m_refused[0].contains(scratch() + "/cut.jpg")) << m_refused[0].toStdString();
    EXPECT_TRUE(m_refused[1].contains(scratch() + "/photo.GIF")) << m_refused[1].toStdString();
    EXPECT_EQ(SizeOf(studio().DropPic(0)), QSize(400, 100)) << "the earlier picture stays";
}

// A name that is not UTF-8 reaches the system as its own bytes, as the command line reads it.
TEST_F(OpenWithFiles, ANameThatIsNotUtf8IsOpened)
{
    // The byte 0xe9 followed by a dot is not valid UTF-8. The dot also ends the hex escape, which
    // would otherwise take in any hex digits after it.
    const QString name = scratch() + "/" + NameFromNative(QByteArray("caf\xe9.png"));
    const QString written = WritePicture(scratch(), "plain.png", 300, 150);
    // The picture is saved under a plain name and then renamed with raw bytes, so Qt's own
    // encoding of file names has no part in making the test file.
    ASSERT_EQ(::rename(NativeName(written).constData(), NativeName(name).constData()), 0);
    OpenWith({name});
    EXPECT_EQ(m_refused, QStringList());
    ExpectPictureMode();
    EXPECT_EQ(SizeOf(studio().DropPic(0)), QSize(300, 150));
}

} // namespace
} // namespace transfold::app::testing
