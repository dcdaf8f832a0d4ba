// Full-width digits and spaces, as a Japanese input method types them and
// Japanese text carries them, read as the plain ones they stand for.
#pragma once

#include <QChar>

namespace torvelo {

// '0' to '9' for the full-width ０ to ９ (U+FF10 to U+FF19), the blank for the
// ideographic space (U+3000); any other character as it is.
QChar plainCharacter(QChar c);

} // namespace torvelo
