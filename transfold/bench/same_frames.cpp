// SPDX-License-Identifier: GPL-3.0-or-later
// transfold_same_frames REFERENCE FILE...: for each animation FILE (GIF read by giflib, WebP by
// libwebp), "exact" when it shows the same pictures for the same times as REFERENCE (neighbouring
// frames of equal pixels count as one picture shown for both their times), else where it first
// differs; a file of one picture shows it for ever, whatever its time. REFERENCE is an animation,
// or a folder of fade*.bmp bitmaps given as "DIR:DELAY,DELAY,..." (hundredths, one per bitmap in
// name order). Exit status 0 when all are exact, 1 when one differs, 2 when a file cannot be read.
// transfold_same_frames --sums REFERENCE: one line "WxH SUM@MS SUM@MS ..." of the pictures it
// shows, each summed as render_bench.sh's browser page sums them (sum * 31 + 0xRRGGBB, 32 bits,
// row by row).
#include <cstdint>
#include <iostream>
#include <string>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include "transfold/tests/core/animation_decoding.h"

namespace {

using transfold::test::DecodedAnimation;
using transfold::test::ShownPicture;

struct Read {
    bool ok = false;
    std::string error;
    std::vector<ShownPicture> shown;
};

Read ReadAnimation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {false, "cannot be opened", {}};
    }
    const QByteArray bytes = file.readAll();
    const DecodedAnimation decoded =
        bytes.startsWith("GIF") ? transfold::test::DecodeGif(bytes) : transfold::test::DecodeWebP(bytes);
    if (!decoded.ok) {
        return {false, decoded.error, {}};
    }
    return {true, {}, transfold::test::Shown(decoded)};
}

// "DIR:D1,D2,...": the folder's fade*.bmp in name order, bitmap k shown for Dk hundredths.
Read ReadBitmaps(const QString& spec)
{
    const qsizetype colon = spec.lastIndexOf(QLatin1Char(':'));
    const QDir dir(spec.left(colon));
    const QStringList delays = spec.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList names = dir.entryList({QStringLiteral("fade*.bmp")}, QDir::Files, QDir::Name);
    if (names.isEmpty() || names.size() != delays.size()) {
        return {false, "needs as many delays as bitmaps", {}};
    }
    std::vector<QImage> frames;
    std::vector<int> hundredths;
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QImage image(dir.filePath(names[k]));
        if (image.isNull()) {
            return {false, names[k].toStdString() + " cannot be read", {}};
        }
        frames.push_back(image.convertToFormat(QImage::Format_RGB32));
        hundredths.push_back(delays[k].toInt());
    }
    return {true, {}, transfold::test::Shown(frames, hundredths)};
}

Read ReadAny(const QString& path)
{
    return QFile::exists(path) ? ReadAnimation(path) : ReadBitmaps(path);
}

std::uint32_t Sum(const QImage& picture)
{
    std::uint32_t sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            sum = sum * 31u + (row[x] & 0xFFFFFFu);
        }
    }
    return sum;
}

// Where `other` first shows something else than `reference`; empty when nowhere.
std::string Difference(const std::vector<ShownPicture>& reference, const std::vector<ShownPicture>& other)
{
    for (std::size_t k = 0; k < reference.size() && k < other.size(); ++k) {
        if (reference[k].picture != other[k].picture) {
            return "picture " + std::to_string(k + 1) + " differs";
        }
        // a single picture is shown for ever, however long its frame says
        const bool still = reference.size() == 1 && other.size() == 1;
        if (!still && reference[k].hundredths != other[k].hundredths) {
            return "picture " + std::to_string(k + 1) + " shows for " + std::to_string(other[k].hundredths) +
                   " hundredths, not " + std::to_string(reference[k].hundredths);
        }
    }
    if (reference.size() != other.size()) {
        return std::to_string(other.size()) + " pictures, not " + std::to_string(reference.size());
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--sums") {
        const Read read = ReadAny(QString::fromLocal8Bit(argv[2]));
        if (!read.ok || read.shown.empty()) {
            std::cerr << argv[2] << ": " << read.error << "\n";
            return 2;
        }
        std::cout << read.shown.front().picture.width() << "x" << read.shown.front().picture.height();
        for (const ShownPicture& shown : read.shown) {
            std::cout << " " << Sum(shown.picture) << "@" << shown.hundredths * 10;
        }
        std::cout << "\n";
        return 0;
    }
    if (argc < 3) {
        std::cerr << "usage: transfold_same_frames REFERENCE FILE... | --sums FILE\n";
        return 2;
    }
    const Read reference = ReadAny(QString::fromLocal8Bit(argv[1]));
    if (!reference.ok) {
        std::cerr << argv[1] << ": " << reference.error << "\n";
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const Read other = ReadAnimation(QString::fromLocal8Bit(argv[i]));
        if (!other.ok) {
            std::cout << argv[i] << ": unreadable (" << other.error << ")\n";
            status = 2;
            continue;
        }
        const std::string difference = Difference(reference.shown, other.shown);
        std::cout << argv[i] << ": " << (difference.empty() ? "exact" : difference) << "\n";
        status = difference.empty() || status == 2 ? status : 1;
    }
    return status;
}
