// The language of what the game writes to a terminal: --help and the one-line
// messages on standard error. The window itself always speaks Japanese.
#pragma once

namespace torvelo {

enum class Language { Japanese, English };

// Japanese where the locale that governs messages is a Japanese one: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty begins with
// "ja". English otherwise, the C locale included.
Language messageLanguage();

} // namespace torvelo
