// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures whose names are not UTF-8 (a Latin-1 name such as p\xe9.png) reach the window as their
// own bytes, whether they are named on its command line or dropped on it by a file manager.
#include <cstdio>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMimeData>

#include "transfold/app/holder_frame.h"
#include "transfold/app/program_start.h"
#include "transfold/core/native_name.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

class NativeNames : public WindowTest {
protected:
    // A picture of the given size under the name made of `folder`'s bytes and `name`'s bytes.
    QByteArray PictureNamed(const QByteArray& name, int width, int height)
    {
        const QString plain = WritePicture(scratch(), "plain.png", width, height);
        const QByteArray native = QFile::encodeName(scratch()) + '/' + name;
        EXPECT_EQ(std::rename(QFile::encodeName(plain).constData(), native.constData()), 0);
        return native;
    }
    QSize DropPicSize(int side) { return {studio().DropPic(side).width(), studio().DropPic(side).height()}; }
};

// transfold p\xe9.png q\xe9.jpg, as main reads its arguments in the C locale.
TEST_F(NativeNames, PicturesNamedOnTheCommandLineAreLoaded)
{
    QByteArray first = PictureNamed("p\xe9.png", 400, 100);
    PictureNamed("caf\xc3\xa9 q\xe9\xff.png", 200, 200);
    QByteArray second("./caf\xc3\xa9 q\xe9\xff.png"); // relative to the current folder
    QByteArray program("transfold");
    std::vector<char*> argv{program.data(), first.data(), second.data(), nullptr};
    const ProgramStart start = ReadProgramStart(NativeArguments(3, argv.data()));
    ASSERT_EQ(start.kind, ProgramStart::StartKind::Window);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(scratch()));
    DropStartPictures(win(), start.pictures);
    QDir::setCurrent(before);
    EXPECT_EQ(DropPicSize(0), QSize(400, 100));
    EXPECT_EQ(DropPicSize(1), QSize(200, 200));
    EXPECT_EQ(studio().mode(), MasterMode::Picture);
}

// A file manager names a dropped file by a file: address whose escapes are the name's bytes
// (%E9 for a Latin-1 é); the drop loads that very file. Names with a literal % and UTF-8 names
// come through as they are.
TEST_F(NativeNames, DroppedPicturesAreLoadedByTheBytesTheirAddressesName)
{
    struct Case {
        const char* name;
        QByteArray bytes;   // the file's name on the disk
        QByteArray escaped; // as the address gives it
    };
    const Case cases[] = {
        {"a Latin-1 byte", "p\xe9.png", "p%E9.png"},
        {"bytes that are no UTF-8 at all", "\xff\xfe x.png", "%FF%FE%20x.png"},
        {"UTF-8", "caf\xc3\xa9.png", "caf%C3%A9.png"},
        {"a literal percent sign", "100%25.png", "100%2525.png"},
    };
    int height = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        height += 10;
        PictureNamed(c.bytes, 400, height);
        QByteArray folder = QFile::encodeName(scratch()).toPercentEncoding("/");
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), "file://" + folder + '/' + c.escaped + "\r\n");
        ASSERT_EQ(data.urls().size(), 1);
        DropMime(w().Picture1[0], &data);
        EXPECT_EQ(DropPicSize(0), QSize(400, height));
    }
}

} // namespace
} // namespace transfold::app::testing
