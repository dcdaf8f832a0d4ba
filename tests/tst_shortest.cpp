// The shortest way home, checked against searches of the test's own over the
// oracle's operations (tests/support/rows.h), never against the engine's table.
#include "engine/distance_table.h"
#include "engine/shortest.h"
#include "support/rows.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace torvelo;
using namespace torvelo::testing;

namespace {

const Board ORDERED = board("1 2 3 4 5 6 7 8 9");

int key(const Board& b) {
    int k = 0;
    for (std::size_t i = 1; i <= 9; ++i)
        k = k * 10 + b[i];
    return k;
}

// Every row the operations reach, with its distance from the ordered row: a
// breadth-first search over the oracle. The operations are their own
// inverses, so that is also the distance back.
const std::unordered_map<int, int>& distances() {
    static const std::unordered_map<int, int> found = [] {
        std::unordered_map<int, int> d{{key(ORDERED), 0}};
        std::vector<Board> queue{ORDERED};
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int next = d.at(key(queue[head])) + 1;
            for (int n = 1; n <= 5; ++n) {
                const Board b = reversed(queue[head], n);
                if (d.emplace(key(b), next).second) queue.push_back(b);
            }
        }
        return d;
    }();
    return found;
}

// Even by its cycles, the way the engine does not count: nine cells in c
// cycles take 9 - c exchanges.
bool isEvenPermutation(const Board& b) {
    std::array<bool, 10> seen{};
    int cycles = 0;
    for (std::size_t i = 1; i <= 9; ++i) {
        if (b[i] < 1 || b[i] > 9) return false;
        if (seen[i]) continue;
        ++cycles;
        for (std::size_t j = i; !seen[j]; j = std::size_t(b[j])) {
            if (b[j] < 1 || b[j] > 9) return false;
            seen[j] = true;
        }
    }
    for (std::size_t i = 1; i <= 9; ++i) {
        if (!seen[i]) return false; // a digit repeated leaves a cell unvisited
    }
    return (9 - cycles) % 2 == 0;
}

QByteArray bytes(const std::string& s) {
    return QByteArray::fromStdString(s);
}

} // namespace

class TestShortest : public QObject {
    Q_OBJECT

  private slots:
    void theTableHoldsEveryEvenRow();
    void theWayIsShortest_data();
    void theWayIsShortest();
    void theWayIsFirstInDictionaryOrder();
    void refusals_data();
    void refusals();
};

// The table made when the game was built, against the test's own search.
void TestShortest::theTableHoldsEveryEvenRow() {
    QCOMPARE(distances().size(), std::size_t(181440));

    std::unordered_set<int> held;
    int wrong = 0;
    int greatest = 0;
    forEachTabledRow([&](const Board& row, int distance) {
        greatest = std::max(greatest, distance);
        const auto found = distances().find(key(row));
        if (!isEvenPermutation(row) || found == distances().end() || found->second != distance) {
            if (wrong++ == 0) qWarning("first wrong row: %s at %d", show(row).c_str(), distance);
        }
        held.insert(key(row));
    });
    QCOMPARE(wrong, 0);
    QCOMPARE(held.size(), std::size_t(181440));
    QCOMPARE(greatest, 16);
}

void TestShortest::theWayIsShortest_data() {
    QTest::addColumn<QString>("row");
    // -1 where only the test's own search knows the distance.
    QTest::addColumn<int>("distance");

    QTest::newRow("ordered") << "1 2 3 4 5 6 7 8 9" << 0;
    for (int n = 1; n <= 5; ++n) {
        QTest::addRow("F%d away", n) << QString::fromStdString(show(reversed(ORDERED, n))) << 1;
    }
    // Issue 19's worked example: 6 operations, 4 3 2 1 2 4.
    QTest::newRow("3 2 1 5 7 6 4 9 8") << "3 2 1 5 7 6 4 9 8" << 6;
    QTest::newRow("farthest") << "4 1 7 3 2 9 6 5 8" << 16;

    std::minstd_rand draw(19);
    for (int r = 1; r <= 5; ++r) {
        Board b = ORDERED;
        for (int step = 0; step < 60; ++step)
            b = reversed(b, 1 + int(draw() % 5));
        QTest::addRow("random %d", r) << QString::fromStdString(show(b)) << -1;
    }
}

void TestShortest::theWayIsShortest() {
    QFETCH(QString, row);
    QFETCH(int, distance);
    const Board b = board(row.toStdString());

    const ShortestWay way = shortestWay(b);
    QCOMPARE(way.refusal, Refusal::None);
    const std::string& ops = way.operations;
    QVERIFY2(std::all_of(ops.begin(), ops.end(), [](char c) { return c >= '1' && c <= '5'; }),
             ops.c_str());
    QCOMPARE(show(applied(b, ops)).c_str(), "1 2 3 4 5 6 7 8 9");
    QCOMPARE(int(ops.size()), distances().at(key(b)));
    if (distance >= 0) QCOMPARE(int(ops.size()), distance);
}

// Every sequence of up to seven operations, shortest first and each length in
// dictionary order: the first to solve a row that no shorter one solves is
// that row's expected answer. A sequence solves the row that its reverse makes
// from the ordered row, every operation being its own inverse.
void TestShortest::theWayIsFirstInDictionaryOrder() {
    struct Expected {
        Board row;
        std::string first;
        int shortestWays = 0;
    };
    std::unordered_map<int, Expected> expected;
    for (int length = 0; length <= 7; ++length) {
        std::string sequence(std::size_t(length), '1');
        for (;;) {
            const Board row = applied(ORDERED, std::string(sequence.rbegin(), sequence.rend()));
            Expected& e = expected.emplace(key(row), Expected{row, sequence}).first->second;
            if (e.first.size() == sequence.size()) ++e.shortestWays;

            int i = length - 1;
            while (i >= 0 && sequence[std::size_t(i)] == '5')
                sequence[std::size_t(i--)] = '1';
            if (i < 0) break;
            ++sequence[std::size_t(i)];
        }
    }
    const auto withinSeven = std::count_if(distances().begin(), distances().end(),
                                           [](const auto& d) { return d.second <= 7; });
    QCOMPARE(expected.size(), std::size_t(withinSeven));

    int severalWays = 0;
    for (const auto& [k, e] : expected) {
        const std::string got = shortestWay(e.row).operations;
        // The row in front, so that a failure names it.
        QCOMPARE(bytes(show(e.row) + " <- " + got), bytes(show(e.row) + " <- " + e.first));
        if (e.shortestWays > 1) ++severalWays;
    }
    // Only a row with several shortest ways tells the lowest operation from
    // any other.
    QVERIFY(severalWays > 0);
    QCOMPARE(bytes(shortestWay(board("3 2 1 5 7 6 4 9 8")).operations), QByteArray("432124"));
}

void TestShortest::refusals_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<Refusal>("refusal");

    QTest::newRow("a digit repeated") << "1 2 3 4 5 6 7 8 1" << Refusal::NotAPermutation;
    QTest::newRow("a 0") << "0 2 3 4 5 6 7 8 9" << Refusal::NotAPermutation;
    QTest::newRow("a 10") << "10 2 3 4 5 6 7 8 9" << Refusal::NotAPermutation;
    QTest::newRow("2 to 10") << "2 3 4 5 6 7 8 9 10" << Refusal::NotAPermutation;
    QTest::newRow("a negative") << "-1 2 3 4 5 6 7 8 9" << Refusal::NotAPermutation;
    QTest::newRow("first two exchanged") << "2 1 3 4 5 6 7 8 9" << Refusal::Unreachable;
    QTest::newRow("last two exchanged") << "1 2 3 4 5 6 7 9 8" << Refusal::Unreachable;
    QTest::newRow("ends exchanged") << "9 2 3 4 5 6 7 8 1" << Refusal::Unreachable;
}

void TestShortest::refusals() {
    QFETCH(QString, row);
    QFETCH(Refusal, refusal);
    const ShortestWay way = shortestWay(board(row.toStdString()));
    QCOMPARE(way.refusal, refusal);
    QCOMPARE(bytes(way.operations), QByteArray());
}

QTEST_APPLESS_MAIN(TestShortest)
#include "tst_shortest.moc"
