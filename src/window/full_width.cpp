/*
 * Reads full-width digits and spaces as the plain ones they stand for.
 */
#include "window/full_width.h"

namespace torvelo {

QChar plainCharacter(QChar c) {
    // For example, U+FF13 less U+FF10 is 3, giving '3'.
    if (c >= u'\uFF10' && c <= u'\uFF19') return QChar(u'0' + (c.unicode() - u'\uFF10'));
    if (c == u'\u3000') return QChar(u' ');
    return c;
}

} // namespace torvelo
