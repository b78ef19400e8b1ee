// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/native_name.h"

#include <array>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace transfold;

// Every name the system gives comes back as its own bytes: valid UTF-8 is read as text, anything
// else (a Latin-1 byte, a cut sequence, an overlong form, an encoded surrogate) byte by byte.
TEST(NativeName, AnyBytesRoundTripAndValidUtf8IsText)
{
    // A null text marks bytes that are not valid UTF-8, so the loop below has no decoded form to
    // compare and checks the shown name instead.
    const std::pair<QByteArray, const char*> cases[] = {
        {"fade01.bmp", "fade01.bmp"},       {"caf\xc3\xa9.bmp", "caf\u00e9.bmp"},
        {"caf\xe9.bmp", nullptr},           {"\xe4\xbf\x9d\xe5\xad\x98", "\u4fdd\u5b58"},
        {"\xf0\x9f\x98\x80", "\U0001F600"}, {"cut\xe4\xbf", nullptr},
        {"over\xc0\xaf", nullptr},          {"surrogate\xed\xb2\x80", nullptr},
        {"\xff\xfe\x80", nullptr},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString name = NameFromNative(bytes);
        EXPECT_EQ(NativeName(name), bytes);
        if (text != nullptr) {
            EXPECT_EQ(name, QString::fromUtf8(text));
            EXPECT_EQ(ShownName(name), name);
        } else {
            // The name itself round-trips to the same bytes, but its shown form does not: each of
            // these cases must show at least one U+FFFD.
            EXPECT_TRUE(ShownName(name).contains(QChar::ReplacementCharacter));
        }
    }
    EXPECT_EQ(ShownName(NameFromNative("caf\xe9.bmp")), QStringLiteral("caf\uFFFD.bmp"));
    // The first entry, the program name, is dropped, so a count of 3 gives two arguments. The last
    // one must match what NameFromNative makes of the same bytes.
    EXPECT_EQ(NativeArguments(3, std::array<char*, 3>{const_cast<char*>("transfold"), const_cast<char*>("-o"),
                                                      const_cast<char*>("d\xe9")}
                                     .data()),
              (QStringList{QStringLiteral("-o"), NameFromNative("d\xe9")}));
}

TEST(NativeName, FolderAndAbsoluteNamesKeepTheBytes)
{
    // The "." step vanishes and "x/.." cancels out, while the lone byte E9 must survive the
    // clean-up.
    const QString latin1 = NameFromNative("/tmp/d\xe9/./x/../fade01.bmp");
    EXPECT_EQ(NativeName(AbsoluteName(latin1)), QByteArray("/tmp/d\xe9/fade01.bmp"));
    // A relative name gets the current folder put in front of it.
    EXPECT_EQ(NativeName(AbsoluteName(NameFromNative("d\xe9"))),
              QFile::encodeName(QDir::currentPath()) + "/d\xe9");
    EXPECT_EQ(FolderOfName(QStringLiteral("a/b/c.bmp")), QStringLiteral("a/b"));
    // The root keeps its slash instead of becoming empty, and below, a name without a slash gives
    // ".".
    EXPECT_EQ(FolderOfName(QStringLiteral("/c.bmp")), QStringLiteral("/"));
    EXPECT_EQ(FolderOfName(QStringLiteral("c.bmp")), QStringLiteral("."));
    // A slash already at the end of the folder is not doubled.
    EXPECT_EQ(NameInFolder(QStringLiteral("a/"), QStringLiteral("b")), QStringLiteral("a/b"));
    EXPECT_EQ(NameInFolder(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
}
