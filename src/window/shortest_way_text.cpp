#include "window/shortest_way_text.h"

#include "engine/shortest.h"

namespace torvelo {

namespace {

const QString IN_ORDER = QStringLiteral("今の並びは、すでにそろっています。");

} // namespace

QString shortestWayText(const Board& board, const Board& start, std::size_t answerLength) {
    const Text way = shortestWay(board).operations;
    QString text;
    if (way.empty()) {
        text = IN_ORDER;
    } else {
        // A blank between the digits, so that a screen reader speaks them one
        // by one rather than as a number.
        QString digits;
        for (const char op : way)
            digits += (digits.isEmpty() ? QString() : QStringLiteral(" ")) + QChar::fromLatin1(op);
        text = QStringLiteral("今の並びは、最短%1手でそろいます。\n"
                              "手順（Ｆ１〜Ｆ５の番号）：%2")
                   .arg(way.size())
                   .arg(digits);
    }
    // A sentence a line: the box would otherwise break the line inside a word.
    return text + QStringLiteral("\n\n問題を作ったときの並びからは、最短%1手でそろいます。\n"
                                 "「解答」に表示される手順は%2手です。")
                      .arg(shortestWay(start).operations.size())
                      .arg(answerLength);
}

NextOperation nextOperation(const Board& board) {
    const Text way = shortestWay(board).operations;
    // Heard, not read: no punctuation that a screen reader would speak, and
    // the key's name half-width, as a speech synthesiser reads it.
    if (way.empty()) return {0, QStringLiteral("今の並びはすでにそろっています")};
    const int number = way.front() - '0';
    return {number, QStringLiteral("次は F%1 最短であと%2手").arg(number).arg(way.size())};
}

} // namespace torvelo
