// The engine's scramble at counts a float counter cannot count: the slowest
// of the engine's tests (several seconds), run apart from tst_engine so that
// the label `slow` can leave them out.
#include "engine/game.h"
#include "support/fake_clock.h"
#include "support/fake_controls.h"
#include "support/rows.h"

#include <QTest>
#include <algorithm>
#include <charconv>
#include <string>

using namespace torvelo;
using namespace torvelo::testing;

class TestEngineCounts : public QObject {
    Q_OBJECT
  private slots:
    void countsBeyondAFloatCounterScrambleExactly_data();
    void countsBeyondAFloatCounterScrambleExactly();
};

void TestEngineCounts::countsBeyondAFloatCounterScrambleExactly_data() {
    QTest::addColumn<float>("count");
    QTest::newRow("2^24") << 16777216.0f;
    QTest::newRow("the next float after 2^24") << 16777218.0f;
    QTest::newRow("beyond the cap: 2^26 steps") << 1e11f;
}

// A float step counter would never pass 2^24; these scrambles end, exactly,
// and a count beyond 2^26 scrambles 2^26 steps. The count is typed into the
// count box as its shortest exact text and read by a turn of the main loop.
void TestEngineCounts::countsBeyondAFloatCounterScrambleExactly() {
    QFETCH(float, count);
    FakeControls ui;
    FakeClock clock;
    Game game(ui, clock);
    ui.countEdited = [&game] { game.setEventCode(Event::CountEdited); };
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, count).ptr;
    ui.setText("EDIT1", std::string(text, end));
    game.turn();
    QCOMPARE(game.scrambleCount(), count);

    game.NEW_PROBLEM();
    QCOMPARE(double(game.answerLog().size()), std::min(double(count), 67108864.0));
    QCOMPARE(applied(game.startBoard(), game.answerLog()), board("1 2 3 4 5 6 7 8 9"));
}

QTEST_MAIN(TestEngineCounts)
#include "tst_engine_counts.moc"
