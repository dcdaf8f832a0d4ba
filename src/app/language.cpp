#include "app/language.h"

#include <cstdlib>
#include <string_view>

namespace torvelo {

// The game needs no locale of its own, only the language a terminal's user
// reads, so it reads the variables as the C library would choose among them
// rather than setting a locale that Qt would then take for the whole process.
Language messageLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        return std::string_view(value).starts_with("ja") ? Language::Japanese : Language::English;
    }
    return Language::English;
}

} // namespace torvelo
