// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/cli/command_line.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <utility>

#include "loopsmith/core/make.h"
#include "loopsmith/encode/encoded_make.h"

namespace loopsmith {
namespace {

// Turns the words of a command line into one make of an animation and reports the outcome as an
// exit status. RunCommandLine answers a help request, hands make to RunMake and refuses the rest.
// RunMake looks for help first, then lets ParseMake gather options and frames in a MakeCommand,
// which decides the kind of output and the call into the encoder. Messages go to the streams
// passed in, while an animation for '-' goes straight to descriptor 1. CloseStandardOutput belongs
// after all output, because it closes stdout and can turn a success into a failure.
constexpr const char* kHelp =
    "Usage: loopsmith [FILE ...]      open the window (with these GIF files or frame lists)\n"
    "       loopsmith make -o OUT [--transparent | --no-transparent] [--index TEXT]\n"
    "                      [--optimize | --smallest] [-d DELAY] FILE [-d DELAY] FILE ...\n"
    "       loopsmith --help\n"
    "\n"
    "make joins two or more single-image GIF files, in the order given, into one looping\n"
    "animated GIF, copying each file's image data byte for byte. A file of several images is\n"
    "joined whole, with a warning: only its first image takes the frame's delay and transparency.\n"
    "\n"
    "  -o, --output OUT    the animation to write; '-' writes it to standard output. A file is\n"
    "                      written as .OUT.tmp-XXXXXXXX (for a very long name .tmp-XXXXXXXX)\n"
    "                      beside it and renamed over OUT only on success (such a file left\n"
    "                      after a crash can be deleted); a read-only OUT is refused; a FIFO,\n"
    "                      a device such as /dev/null or an open descriptor such as\n"
    "                      /dev/stdout is written into; a symbolic link stays, and the file it\n"
    "                      points to gets the animation, unless the link lies in a\n"
    "                      world-writable sticky folder such as /tmp and belongs to neither\n"
    "                      you nor the folder's owner: such a link is refused, wherever it\n"
    "                      stands in the name, and so is such a FIFO or device\n"
    "  -d, --delay DELAY   delay in hundredths of a second for the files that follow\n"
    "                      (read as the number the text begins with; 50 before any -d).\n"
    "                      Browsers play a delay of 0 or 1 as 10: such frames are written as\n"
    "                      given, with a warning for each. A -d that no file follows is\n"
    "                      refused\n"
    "  --transparent       every frame is drawn with a transparent colour: the index byte of\n"
    "                      its file's control block, taken even when that block's transparency\n"
    "                      flag is off, and index 0 only for a file without a control block\n"
    "  --no-transparent    as the window's transparent colour unticked: no frame has one, nor\n"
    "                      any later image of an animated input\n"
    "  --index TEXT        every frame takes this transparent colour index (0 to 255), as the\n"
    "                      window's specified colour; alone it means --transparent. A TEXT\n"
    "                      that begins with no number is refused\n"
    "                      Without any of these three each frame keeps what its own file\n"
    "                      declares: a file whose control extension sets the transparent flag\n"
    "                      keeps that colour transparent, any other file has no transparent colour\n"
    "  --optimize          store the joined frames again as a smaller GIF: every frame shows\n"
    "                      the same pixels for the same time as the plain join, looping the\n"
    "                      same; equal neighbouring frames become one. Never larger than the\n"
    "                      plain join, which is written when nothing smaller is found\n"
    "  --smallest          as --optimize, searching longer for the last bytes\n"
    "                      An OUT ending in .webp is a lossless animated WebP of the same\n"
    "                      frames, shown as browsers show the GIF (a delay of 0 or 1 as 10);\n"
    "                      --smallest makes it smaller and slower. When the optimised GIF would\n"
    "                      be smaller, a line on standard error gives both sizes\n"
    "  --                  everything after it is a file\n"
    "  -h, --help          show this text\n"
    "\n"
    "Any other first argument is a file for the window; a file named make is given as ./make.\n"
    "\n"
    "A file cut short inside its image data is completed (its codes kept up to the last whole\n"
    "one, then index 0 for the missing pixels), with a warning.\n"
    "\n"
    "Exit status: 0 when done (warnings may have been printed), 1 when make fails (the message\n"
    "says why; an earlier OUT is kept) or standard output cannot be written, 2 for a wrong\n"
    "command line, 127 when the window cannot be opened; ended by SIGINT, SIGTERM or SIGHUP,\n"
    "make removes its temporary file first.\n";

// Options that may be absent are kept optional, so that ParseMake can refuse a missing output and
// RuleOf can tell "not given" from either choice of transparency.
struct MakeCommand {
    std::optional<std::string> output;
    MakeOptions options;
    std::optional<bool> transparent;      // --transparent or --no-transparent, the last one given
    std::optional<std::string> indexText; // --index
    bool optimize = false;                // --optimize, or --smallest
    Effort effort = Effort::Default;      // Smallest with --smallest
    // Each entry carries the delay in force when its file was read, so a later -d leaves it alone.
    std::vector<FrameEntry> frames;
};

constexpr int kStandardOutput = 1;

ExitStatus UsageError(std::ostream& err, const std::string& message)
{
    err << "loopsmith: " << message << "\n"
        << "Try 'loopsmith --help'.\n";
    return ExitStatus::BadUsage;
}

// Both ParseMake and the help scan in RunMake rely on this to step over values. An option added
// here also needs its own branch in ApplyOption, whose last branch takes whatever remains as
// --index.
bool TakesValue(const std::string& arg)
{
    return arg == "-o" || arg == "--output" || arg == "-d" || arg == "--delay" || arg == "--index";
}

// The delay goes into the caller's running text rather than the command, since it applies to files
// still to come. For the output and the index, the last one given wins.
void ApplyOption(const std::string& option, const std::string& value, MakeCommand& command,
                 std::string& delay)
{
    if (option == "-o" || option == "--output") {
        command.output = value;
    } else if (option == "-d" || option == "--delay") {
        delay = value;
    } else {
        command.indexText = value;
    }
}

Result<MakeCommand> WrongArguments(std::string problem)
{
    return FailureOf<MakeCommand>(Failure(ErrorCode::BadArguments, std::move(problem)));
}

// The window's modes when asked for: --index is the specified colour (with transparency unless
// --no-transparent), --transparent each file's index as written; else each frame as its own
// file declares.
TransparencyRule RuleOf(const MakeCommand& command)
{
    if (command.indexText) {
        // An index alone means transparency, hence value_or(true): "--index 5" gives ChosenIndex,
        // and adding --no-transparent gives None whichever comes first.
        return command.transparent.value_or(true) ? TransparencyRule::ChosenIndex : TransparencyRule::None;
    }
    if (command.transparent) {
        return *command.transparent ? TransparencyRule::EachIndex : TransparencyRule::None;
    }
    return TransparencyRule::AsDeclared;
}

// Reads the arguments after "make"; a BadArguments failure says what is wrong.
Result<MakeCommand> ParseMake(const std::vector<std::string>& args)
{
    Result<MakeCommand> result;
    // An alias into the result, so filling the command fills what the last return hands back.
    MakeCommand& command = result.value;
    std::string delay = "50";
    std::string unusedDelay; // a -d that no file has followed yet, as given
    bool filesOnly = false;
    // Starts at 1 because args[0] is the word "make" itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The empty test must come before arg[0] is compared. A lone "-" counts as a file here; as
        // the value of -o it never reaches this test, because the option branch consumes it.
        if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            if (arg.empty()) {
                // Frames are numbered from 1: after two accepted files, an empty text is reported
                // as frame 3.
                return WrongArguments("frame " + std::to_string(command.frames.size() + 1) +
                                      ": an empty text names no GIF file");
            }
            // For "-d 10 a.gif -d 20 b.gif c.gif" the entries get the delays 10, 20 and 20.
            command.frames.push_back({arg, delay});
            unusedDelay.clear();
        } else if (arg == "--") {
            filesOnly = true;
        } else if (arg == "--transparent" || arg == "--no-transparent") {
            command.transparent = arg == "--transparent";
        } else if (arg == "--optimize" || arg == "--smallest") {
            command.optimize = true;
            // A later --optimize keeps the effort as it is, so the two options give Smallest in
            // either order.
            command.effort = arg == "--smallest" ? Effort::Smallest : command.effort;
        } else if (TakesValue(arg)) {
            // The next word is taken as the value whatever it looks like, so "-o --optimize" names
            // an output file called --optimize.
            if (i + 1 >= args.size()) {
                return WrongArguments("option '" + arg + "' needs a value");
            }
            if (args[i + 1].empty() && (arg == "-o" || arg == "--output")) {
                return WrongArguments("option '" + arg + "' needs a file name, not an empty text");
            }
            if (arg == "-d" || arg == "--delay") {
                // A second -d replaces the first, so "-d 5 -d 7 a.gif" is accepted and only the 7
                // counts.
                unusedDelay = arg + " " + args[i + 1];
            }
            // Moving i onto the value keeps the loop from reading it again as a file or an option.
            ApplyOption(arg, args[++i], command, delay);
        } else {
            return WrongArguments("unknown option '" + arg + "'");
        }
    }
    // Only after the last argument is it certain that no file follows the delay.
    if (!unusedDelay.empty()) {
        return WrongArguments("'" + unusedDelay +
                              "' is followed by no file: a delay applies to the files after it");
    }
    if (!command.output) {
        return WrongArguments("make needs an output file: -o OUT");
    }
    // Entries are counted, not distinct names, so the same file given twice is enough.
    if (command.frames.size() < 2) {
        return WrongArguments("make needs two or more GIF files");
    }
    // Decided after the loop because the transparency options may come in any order and override
    // one another.
    command.options.transparency = ChooseTransparency(RuleOf(command), command.indexText, "--index");
    command.options.warnShortDelays = true;
    return result;
}

// A make into a stream or a device keeps its frame files open, as many as this process may
// hold, until it copies them out: the limit is raised as far as the system allows, which this
// program, waiting on no descriptors with select(), can take. Nothing changes when it cannot be.
void AllowAllDescriptors()
{
    rlimit limit = {};
    // Raising the soft limit up to the hard one needs no privilege; when they are already equal
    // there is nothing to do.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

ExitStatus RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Help is looked for before parsing, so it is shown even when other arguments are wrong. The
    // scan stops at "--" and skips values: in "-o -h" the -h is a file name, not a request.
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "-h" || args[i] == "--help") {
            out << kHelp;
            return ExitStatus::Done;
        }
        if (TakesValue(args[i])) {
            ++i;
        }
    }
    const Result<MakeCommand> parsed = ParseMake(args);
    if (!parsed.ok()) {
        return UsageError(err, parsed.message);
    }
    const MakeCommand& command = parsed.value;
    AllowAllDescriptors();
    // Reading the output is valid here because ParseMake succeeds only when one was given.
    const EncodeOptions encode = {KindForOutput(*command.output, command.optimize), command.effort};
    // "-": the animation alone goes to standard output
    const EncodedStatus result =
        *command.output == "-"
            ? MakeEncodedInto(command.frames, command.options, encode, kStandardOutput, "standard output")
            : MakeEncoded(command.frames, command.options, encode, *command.output);
    // A failed make prints its message alone; its warnings are not shown.
    if (!result.ok()) {
        err << "loopsmith: " << result.message << "\n";
        return ExitStatus::MakeFailed;
    }
    for (const std::string& warning : result.warnings) {
        // Warnings go to the error stream, so they cannot mix with an animation written to
        // standard output, and they leave the status at Done.
        err << "loopsmith: warning: " << warning << "\n";
    }
    if (result.smallerGifBytes) {
        err << "loopsmith: " << SmallerGifNote(result) << "\n";
    }
    return ExitStatus::Done;
}

} // namespace

// Flushes the C++ and C streams and then closes stdout, since some write errors show only at the
// close. Nothing can be printed through stdout afterwards.
ExitStatus CloseStandardOutput(ExitStatus status, std::ostream& err)
{
    // a write that failed before leaves its bytes in the buffer: flushing tries them again and
    // gives the reason anew
    errno = 0;
    std::cout.flush();
    std::fflush(stdout);
    // Saved now because errno is reset before the close.
    int error = errno;
    // The stream states also remember earlier failures, so a write can count as lost while errno
    // stays 0; the message then falls back to "write failed".
    bool written = std::cout.good() && std::ferror(stdout) == 0;
    // a close of a descriptor closed from the start, with nothing written, loses nothing
    errno = 0;
    // Testing written first keeps the reason of a failure already found from being replaced by the
    // close's.
    if (std::fclose(stdout) != 0 && written && errno != EBADF) {
        written = false;
        error = errno;
    }
    // An earlier failure keeps its own status, and a lost write is then not reported.
    if (written || status != ExitStatus::Done) {
        return status;
    }
    err << "loopsmith: cannot write standard output: "
        << (error != 0 ? std::generic_category().message(error) : std::string("write failed")) << "\n";
    return ExitStatus::WriteFailed;
}

// Separates commands from files for the window: "make" and "-x" are commands, while "./make", an
// empty text and an empty list are not. An unknown option counts too, so that RunCommandLine can
// refuse it.
bool IsCommand(const std::vector<std::string>& args)
{
    return !args.empty() && (args[0] == "make" || (!args[0].empty() && args[0][0] == '-'));
}

ExitStatus RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        return UsageError(err, "no command given");
    }
    const std::string& command = args[0];
    if (command == "-h" || command == "--help") {
        out << kHelp;
        return ExitStatus::Done;
    }
    // The whole list is passed on, "make" included, which is why RunMake and ParseMake count from
    // 1.
    if (command == "make") {
        return RunMake(args, out, err);
    }
    return UsageError(err, "unknown command '" + command + "'");
}

} // namespace loopsmith
