// The game's command line. The game takes no arguments, yet answers --help and
// --version as every program is expected to, and --shortest with the fewest
// operations for a row, all without opening a window; every other argument is
// ignored, and Qt is shown none of them.
#pragma once

#include "app/language.h"

#include <optional>
#include <string>

namespace torvelo {

enum class Request { Play, Help, Version, Shortest };

struct CommandLine {
    Request request = Request::Play;
    // The argument after --shortest; none where it is the last argument.
    std::optional<std::string> row;
};

// The first of --help, --version and --shortest ROW that is given, or Play.
CommandLine readCommandLine(int argc, const char* const* argv);

// The usage, for --help, in the terminal's language.
std::string helpText(Language language);

// "torvelo 1.0.0", for --version.
std::string versionText();

// What --shortest prints: with status 0, the operation digits of the shortest
// way for standard output (nothing for the ordered row); with status 2, the
// reason there is none for standard error, in the terminal's language. One
// line either way, without its line feed.
struct ShortestAnswer {
    int status = 0;
    std::string line;
};
ShortestAnswer shortestAnswer(const std::optional<std::string>& row, Language language);

} // namespace torvelo
