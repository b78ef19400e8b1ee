// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/native_name.h"

#include <climits>
#include <unistd.h>

#include <QDir>

namespace transfold {

namespace {

// Adding a byte to this base gives its escape and subtracting the base gives the byte back: 0xFF
// becomes U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;

// The range starts at 0x80 because a byte below that is valid UTF-8 by itself and is never
// escaped.
bool IsEscape(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there does not start one.
int SequenceLength(const QByteArray& bytes, qsizetype at, char32_t& code)
{
    // Plain char may be signed, and a byte such as 0xE9 would then be negative and fail the range
    // tests below.
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(at);
    int length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is refused before its missing bytes are read.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    // overlong forms, UTF-16 surrogates and code points past U+10FFFF are not valid UTF-8
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refusing surrogates also keeps escapes distinct: ED B2 80 would decode to U+DC80, which
    // stands for the single byte 0x80.
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

} // namespace

QByteArray NativeName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    // The loop runs one past the last unit so that the text after the last escape is written too;
    // that final pass has no byte to add.
    for (qsizetype k = 0; k <= name.size(); ++k) {
        if (k < name.size() && !IsEscape(name[k].unicode())) {
            continue;
        }
        // a run of ordinary text, then the escaped byte
        bytes += QStringView(name).mid(start, k - start).toUtf8();
        if (k < name.size()) {
            bytes += static_cast<char>(name[k].unicode() - kEscapeBase);
        }
        start = k + 1;
    }
    return bytes;
}

QString NameFromNative(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const int length = SequenceLength(bytes, at, code);
        if (length == 0) {
            name += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at])));
            // Only one byte is skipped, so a valid character right after a bad byte is still
            // decoded: C3 41 gives U+DCC3 and then A.
            ++at;
            continue;
        }
        name += QString::fromUcs4(&code, 1);
        at += length;
    }
    return name;
}

QStringList NativeArguments(int argc, char* argv[])
{
    QStringList args;
    for (int k = 1; k < argc; ++k) {
        args << NameFromNative(QByteArray(argv[k]));
    }
    return args;
}

// Several bytes map to the same replacement character, so the result cannot be turned back into a
// file name.
QString ShownName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown) {
        if (IsEscape(c.unicode())) {
            c = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

QString AbsoluteName(const QString& name)
{
    if (name.startsWith(QLatin1Char('/'))) {
        return QDir::cleanPath(name);
    }
    QByteArray current(PATH_MAX, '\0');
    if (::getcwd(current.data(), static_cast<size_t>(current.size())) == nullptr) {
        // Without a current folder, for example when it was deleted or its path exceeds the
        // buffer, the name is only cleaned and stays relative.
        return QDir::cleanPath(name);
    }
    // The buffer is PATH_MAX bytes long; without the cut its trailing zero bytes would be decoded
    // into the name.
    current.truncate(static_cast<qsizetype>(qstrlen(current.constData())));
    return QDir::cleanPath(NameFromNative(current) + QLatin1Char('/') + name);
}

QString NameInFolder(const QString& folder, const QString& entry)
{
    // The root folder already ends in a slash, so "/" and "a" give "/a", not "//a".
    if (folder.endsWith(QLatin1Char('/'))) {
        return folder + entry;
    }
    return folder + QLatin1Char('/') + entry;
}

QString FolderOfName(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        return QStringLiteral(".");
    }
    // For "/a" the text before the slash is empty, so the root is returned explicitly.
    return slash == 0 ? QStringLiteral("/") : name.left(slash);
}

} // namespace transfold
