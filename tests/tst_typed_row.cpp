// The row that --shortest is given, read as the player typed it.
#include "app/typed_row.h"
#include "support/rows.h"

#include <QTest>

using namespace torvelo;
using namespace torvelo::testing;

class TestTypedRow : public QObject {
    Q_OBJECT
  private slots:
    void typedRows_data();
    void typedRows();
};

// Digits are counted and checked for form only, not for range: the row holding a 0 is read without
// a mistake.
void TestTypedRow::typedRows_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<RowMistake>("mistake");
    QTest::addColumn<QString>("row");

    const QString example = "3 2 1 5 7 6 4 9 8";
    QTest::newRow("digits alone") << QByteArray("321576498") << RowMistake::None << example;
    QTest::newRow("blanks between")
        << QByteArray("3 2 1 5 7 6 4 9 8") << RowMistake::None << example;
    QTest::newRow("blanks anywhere")
        << QByteArray("  32 157  6498 ") << RowMistake::None << example;
    QTest::newRow("a 0 is read") << QByteArray("021576498") << RowMistake::None
                                 << "0 2 1 5 7 6 4 9 8";
    QTest::newRow("empty") << QByteArray("") << RowMistake::WrongDigitCount << QString();
    QTest::newRow("blanks only") << QByteArray("   ") << RowMistake::WrongDigitCount << QString();
    QTest::newRow("eight digits") << QByteArray("32157649") << RowMistake::WrongDigitCount
                                  << QString();
    QTest::newRow("ten digits") << QByteArray("3215764981") << RowMistake::WrongDigitCount
                                << QString();
    // Blanks do not group digits, so "10" counts as two digits and ten in all, a count mistake.
    QTest::newRow("a 10 in blanks")
        << QByteArray("10 2 3 4 5 6 7 8 9") << RowMistake::WrongDigitCount << QString();
    QTest::newRow("a letter") << QByteArray("32157649a") << RowMistake::NotADigitOrBlank
                              << QString();
    QTest::newRow("commas") << QByteArray("3,2,1,5,7,6,4,9,8") << RowMistake::NotADigitOrBlank
                            << QString();
    // Any white space between the digits, as a row copied from a document or
    // a script may hold.
    QTest::newRow("tabs and line breaks")
        << QByteArray("3\t2\t1\n5 7 6\r\n4\v9\f8\n") << RowMistake::None << example;
    QTest::newRow("no-break and thin spaces") << QByteArray("3\xC2\xA0"
                                                            "2\xE2\x80\xAF"
                                                            "1\xE2\x80\x89"
                                                            "576498")
                                              << RowMistake::None << example;
    // A zero-width space is no white space and is refused like a letter.
    QTest::newRow("a zero-width space is no white space")
        << QByteArray("3\xE2\x80\x8B"
                      "21576498")
        << RowMistake::NotADigitOrBlank << QString();
    QTest::newRow("a sign") << QByteArray("-321576498") << RowMistake::NotADigitOrBlank
                            << QString();
    // As a Japanese input method types them, in UTF-8.
    QTest::newRow("full-width digits")
        << QByteArray("３２１５７６４９８") << RowMistake::None << example;
    QTest::newRow("ideographic spaces")
        << QByteArray("３　２　１　５　７　６　４　９　８") << RowMistake::None << example;
    QTest::newRow("full-width and plain")
        << QByteArray("32１576498") << RowMistake::None << example;
    QTest::newRow("a full-width letter")
        << QByteArray("32157649ａ") << RowMistake::NotADigitOrBlank << QString();
    // A cut-off UTF-8 sequence is a bad character, not a missing digit.
    QTest::newRow("half of a full-width digit")
        << QByteArray("32157649\xEF\xBC") << RowMistake::NotADigitOrBlank << QString();
    // Both mistakes are present here; a bad character is reported before a wrong count.
    QTest::newRow("a letter among too few")
        << QByteArray("12x") << RowMistake::NotADigitOrBlank << QString();
}

void TestTypedRow::typedRows() {
    QFETCH(QByteArray, typed);
    QFETCH(RowMistake, mistake);
    QFETCH(QString, row);
    const TypedRow read = typedRow(typed.toStdString());
    QCOMPARE(read.mistake, mistake);
    // The board is compared only when reading succeeded, written by show as digits separated by
    // blanks.
    if (mistake == RowMistake::None) QCOMPARE(QString::fromStdString(show(read.board)), row);
}

QTEST_APPLESS_MAIN(TestTypedRow)
#include "tst_typed_row.moc"
