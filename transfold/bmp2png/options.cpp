// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/options.h"

namespace bmp2png {

namespace {

// Maps one letter of a flag group to its field. It only ever sets fields to true, so a repeated
// flag changes nothing and the order of letters does not matter. On false nothing in `options` was
// touched, and ParseOptions turns that into BadCommandLine.
bool ApplyFlag(QChar flag, Options& options)
{
    // Letter case counts: 'E' is not 'e' and falls to the default.
    switch (flag.unicode()) {
    case '8': options.palette8 = true; return true;
    case 'g': options.gif = true; return true;
    case 'e': options.summary = true; return true;
    case 'i': options.info = true; return true;
    case 'h': options.help = true; return true;
    default: return false;
    }
}

} // namespace

Result<Options> ParseOptions(const QStringList& args)
{
    Options options;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        // This test comes first so that after "--" even "-8" is taken as a file name. The lone "-"
        // must be caught here, since the letter loop below would find no letter in it and drop it
        // silently. An empty argument has no leading '-' and is kept as a pattern too.
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            options.patterns << arg;
        } else if (arg == QLatin1String("--")) {
            // The marker itself is not kept; a second "--" is then a pattern like any other
            // argument.
            optionsEnded = true;
        } else if (arg == QLatin1String("--help")) {
            options.help = true;
        } else if (arg == QLatin1String("--gif")) {
            options.gif = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Long names match only as a whole, so "--gif=1" ends here. Placed before the letter
            // groups, which would otherwise take the second '-' for a flag and name that in the
            // message.
            return Status{StatusCode::BadCommandLine, QStringLiteral("unknown option %1").arg(arg)};
        } else {
            // Starts at 1 to skip the dash: "-8ei" applies '8', 'e' and 'i' in turn. In "-8x"
            // palette8 is already set when 'x' fails, but the early return discards the local
            // `options`.
            for (qsizetype k = 1; k < arg.size(); ++k) {
                if (!ApplyFlag(arg[k], options)) {
                    return Status{StatusCode::BadCommandLine,
                                  QStringLiteral("unknown option -%1 in %2").arg(arg[k]).arg(arg)};
                }
            }
        }
    }
    // Checked after the loop because -h may stand anywhere. A command line of flags alone, or of
    // just "--", fails here.
    if (!options.help && options.patterns.isEmpty()) {
        return Status{StatusCode::BadCommandLine, QStringLiteral("no file or pattern given")};
    }
    return options;
}

QString UsageText()
{
    // The text repeats facts that other code decides, such as the 1000000 pixel side (kPngMaxSide
    // in png_convert.cpp) and the exit statuses RunBmp2Png returns, so a change there needs one
    // here. The adjacent literals join into one string, and each line must carry its own "\n".
    return QStringLiteral(
        "Usage: bmp2png [-8] [-g] [-e] [-i] PATTERN...\n"
        "Turns each BMP file that PATTERN names into a PNG file of the same name beside it\n"
        "(fade01.bmp gives fade01.png). PATTERN may hold the wildcards * ? and [...] in its\n"
        "last part; bmp2png expands it itself over that folder, matching letter case exactly,\n"
        "and converts the matches in name order. Quote it so the shell leaves it alone. Only\n"
        "regular files (or links to them) match; a named FIFO or device is refused.\n"
        "\n"
        "  -8      write an 8-bit palette PNG when the picture has at most 256 colours; the\n"
        "          palette holds the picture's exact colours (a palette that is just the grey\n"
        "          levels 0, 1, 2, ... is stored as 8-bit grey, the same pixels). Pictures with\n"
        "          more colours are written as without -8.\n"
        "  -g, --gif  write a single-image GIF89a file in place of the PNG (fade01.bmp gives\n"
        "          fade01.gif), ready for 'loopsmith make' to join: a picture of at most 256\n"
        "          colours keeps them exactly; one of more gets 256 colours chosen and dithered\n"
        "          by libimagequant. -8 has no effect on GIF files.\n"
        "  -e      when a file failed, end with an error summary on standard error: how many\n"
        "          files were converted and how many failed.\n"
        "  -i      print one line per file converted: the file written, its size and its kind.\n"
        "  -h, --help  print this text and exit.\n"
        "\n"
        "Without -8 the PNG holds 8 bits per channel, RGB, or RGBA when the BMP has an alpha\n"
        "channel. Flags may be grouped (-8ei); \"--\" ends the flags.\n"
        "\n"
        "A file that cannot be converted is reported on standard error, naming the file and\n"
        "the cause, and the remaining files are still converted.\n"
        "\n"
        "bmp2png writes nothing but the PNG (or GIF) files: each is written to a temporary file\n"
        "in its folder and renamed over the file of that name only when every byte reached it,\n"
        "so a failed write (a full disk) leaves an earlier file as it was and no temporary file.\n"
        "A symbolic link stays a link and the file it points to is written (a link another\n"
        "user planted in a shared folder such as /tmp, in any part of the name, or a loop of\n"
        "links, is refused); an existing output that is not a regular file (a FIFO, a device)\n"
        "is written into, never replaced, unless another user planted it in such a folder; a\n"
        "read-only existing output is refused. A file whose output name would be the file\n"
        "itself is refused. No BMP file and no other file is deleted or changed. A file made\n"
        "from an unchanged frame that Transfold listed in its folder's .transfold-frames is\n"
        "added to that record, so that the next frame set there takes it away with the frame.\n"
        "\n"
        "A BMP that ends before its pixels do (compressed or not) is refused as truncated; pixels\n"
        "that RLE codes skip are palette index 0. Pictures of up to 512 MB decoded (32 bits a\n"
        "pixel) are read, as Transfold reads them; a PNG is written for at most 1000000 pixels\n"
        "on a side.\n"
        "\n"
        "Exit status: 0 when every file was converted; 1 when a file could not be converted,\n"
        "a pattern matched no file or standard output could not be written; 2 for a bad\n"
        "command line.\n");
}

} // namespace bmp2png
