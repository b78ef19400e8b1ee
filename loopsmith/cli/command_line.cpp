#include "loopsmith/cli/command_line.h"

#include "loopsmith/core/make.h"

#include <optional>
#include <ostream>

namespace loopsmith {
namespace {

constexpr const char* kHelp =
    "Usage: loopsmith                 open the window\n"
    "       loopsmith make -o OUT [--no-transparent] [--index TEXT] [-d DELAY] FILE [-d DELAY] FILE ...\n"
    "       loopsmith --help\n"
    "\n"
    "make joins two or more single-image GIF files, in the order given, into one looping\n"
    "animated GIF, the same bytes as Make in the window.\n"
    "\n"
    "  -o, --output OUT    the animation to write; an earlier file is replaced only on success\n"
    "  -d, --delay DELAY   delay in hundredths of a second for the files that follow\n"
    "                      (read as the number the text begins with; 50 before any -d)\n"
    "  --no-transparent    frames without a transparent colour (on by default)\n"
    "  --index TEXT        every frame takes this transparent colour index (0 to 255);\n"
    "                      without it each frame takes its own file's index\n"
    "  --                  everything after it is a file\n"
    "  -h, --help          show this text\n";

struct MakeCommand {
    std::optional<std::string> output;
    MakeOptions options;
    std::vector<FrameEntry> frames;
};

ExitStatus UsageError(std::ostream& err, const std::string& message)
{
    err << "loopsmith: " << message << "\n"
        << "Try 'loopsmith --help'.\n";
    return ExitStatus::BadUsage;
}

bool TakesValue(const std::string& arg)
{
    return arg == "-o" || arg == "--output" || arg == "-d" || arg == "--delay" || arg == "--index";
}

void ApplyOption(const std::string& option, const std::string& value, MakeCommand& command,
                 std::string& delay)
{
    if (option == "-o" || option == "--output") {
        command.output = value;
    } else if (option == "-d" || option == "--delay") {
        delay = value;
    } else {
        command.options.indexText = value;
    }
}

// Reads the arguments after "make"; nothing on success, else what is wrong.
std::optional<std::string> ParseMake(const std::vector<std::string>& args, MakeCommand& command)
{
    std::string delay = "50";
    bool filesOnly = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            command.frames.push_back({arg, delay});
        } else if (arg == "--") {
            filesOnly = true;
        } else if (arg == "--no-transparent") {
            command.options.transparent = false;
        } else if (TakesValue(arg)) {
            if (i + 1 >= args.size()) {
                return "option '" + arg + "' needs a value";
            }
            ApplyOption(arg, args[++i], command, delay);
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (!command.output) {
        return "make needs an output file: -o OUT";
    }
    if (command.frames.size() < 2) {
        return "make needs two or more GIF files";
    }
    return std::nullopt;
}

ExitStatus RunMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "-h" || args[i] == "--help") {
            out << kHelp;
            return ExitStatus::Done;
        }
        if (TakesValue(args[i])) {
            ++i;
        }
    }
    MakeCommand command;
    if (const auto problem = ParseMake(args, command)) {
        return UsageError(err, *problem);
    }
    const Status result = MakeAnimation(command.frames, command.options, *command.output);
    if (!result.ok()) {
        err << "loopsmith: " << result.message << "\n";
        return ExitStatus::MakeFailed;
    }
    for (const std::string& warning : result.warnings) {
        err << "loopsmith: warning: " << warning << "\n";
    }
    return ExitStatus::Done;
}

} // namespace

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
    if (command == "make") {
        return RunMake(args, out, err);
    }
    return UsageError(err, "unknown command '" + command + "'");
}

} // namespace loopsmith
