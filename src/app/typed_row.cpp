#include "app/typed_row.h"

#include "window/full_width.h"

#include <QString>
#include <cstdint>

namespace torvelo {

TypedRow typedRow(std::string_view typed) {
    TypedRow row;
    std::size_t digits = 0;
    // Bytes that are no UTF-8 become U+FFFD, which is neither a digit nor white
    // space.
    for (const QChar typedCharacter :
         QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()))) {
        const QChar c = plainCharacter(typedCharacter);
        // Unicode's white space (QChar::isSpace): ASCII's, the no-break and
        // thin spaces of a copied document, the ideographic space.
        if (c.isSpace()) continue;
        if (c < u'0' || c > u'9') return {{}, RowMistake::NotADigitOrBlank};
        // Digits past the ninth are counted, not kept, so that ten digits are
        // refused rather than cut to nine.
        if (++digits <= 9) row.board[digits] = static_cast<std::int16_t>(c.unicode() - u'0');
    }
    if (digits != 9) return {{}, RowMistake::WrongDigitCount};
    return row;
}

} // namespace torvelo
