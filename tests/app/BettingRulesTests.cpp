/*
 * Runs the betting rules and the random source behind them without a real window: a fake one
 * supplies the number and the bet and records what the rules write to it. A typical test sets the
 * global Money and the fake's fields, calls NewGame or RollRequest, then compares Money with what
 * reached the window. The clock passed to a roll decides its dice, because the generator is seeded
 * from it, so a test knows the outcome in advance.
 */
#include "DiceClock.h"
#include "app/BettingRules.h"
#include "app/RandomSource.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using Control = BettingView::PlayingControl;
using Die = BettingView::Die;

// The window as the rules see it, with a journal of what they did to it.
class FakeWindow : public BettingView {
public:
    int32_t number = 2;
    int32_t bet = 1;
    int32_t betBound = 1000;
    QString balanceLine, messageArea;
    // All three controls have an entry from the start, so at() in AllPlayingEnabled finds them
    // even when no call has come yet.
    std::map<Control, bool> enabled{
        {Control::RollButton, false}, {Control::NumberField, false}, {Control::BetField, false}};
    // The map above keeps only the last state; this list keeps the order and number of the calls,
    // so a test can also prove that none came.
    std::vector<Control> enableOrder;
    std::vector<std::pair<Die, int>> faces;
    QStringList notices;

    int32_t Number() const override { return number; }
    int32_t Bet() const override { return bet; }
    // Records the bound and leaves the bet as it is, so a bet above the bound still reaches the
    // rules and their refusals can be tested.
    void SetBetBound(int32_t maxValue) override { betBound = maxValue; }
    QString BalanceLine() const override { return balanceLine; }
    void SetBalanceLine(const QString& text) override { balanceLine = text; }
    QString MessageArea() const override { return messageArea; }
    void SetMessageArea(const QString& text) override { messageArea = text; }
    void SetPlayingControlEnabled(Control control, bool on) override {
        enabled[control] = on;
        enableOrder.push_back(control);
    }
    void ShowDieFace(Die die, int pips) override { faces.emplace_back(die, pips); }
    void Notice(const QString& text) override { notices << text; }

    bool AllPlayingEnabled(bool on) const {
        return enabled.at(Control::RollButton) == on && enabled.at(Control::NumberField) == on &&
               enabled.at(Control::BetField) == on;
    }
};

// Milliseconds since midnight: At(12, 34, 56, 789) is 45296 * 1000 + 789 = 45296789. The last one
// of a day, 86399999, fits easily in uint32_t.
constexpr uint32_t At(uint32_t h, uint32_t m, uint32_t s, uint32_t ms) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

// The dice that a re-seed at the given millisecond draws.
std::pair<int, int> DiceAt(uint32_t millisecond) {
    Randomize(millisecond);
    // Random(6) gives 0 to 5, hence the added 1. The first draw must be finished before the
    // second, since each one moves the seed on.
    const int first = static_cast<int>(Random(6)) + 1;
    return {first, static_cast<int>(Random(6)) + 1};
}

UtcClock FixedClock(uint32_t millisecond) {
    // The closure holds its own copy of the millisecond, so the clock stays valid after this
    // function returns and tells the same time however often it is asked.
    return [millisecond] { return millisecond; };
}

const QString kPrompt = QStringLiteral("Загадайте число от 2 до 12, и сделайте ставку.");
const QString kRuined = QStringLiteral("Вы проигрались в пух и прах, игра закончена.");
// A carriage return alone, without a line feed: it joins the two parts of the message after a
// roll.
const QString kCR = QString(QChar(13));

class BettingRules : public ::testing::Test {
protected:
    // The fixture brings a new window for each test, but Money is global and would carry over the
    // balance that the previous test left.
    void SetUp() override { Money = 0; }
    FakeWindow window;
};

TEST(RandomSource, ClockVectors) {
    struct Case {
        uint32_t millisecond;
        int first, second;
    };
    const Case cases[] = {
        {At(12, 34, 56, 789), 3, 2},
        {At(0, 0, 0, 0), 1, 1},
        // Computed apart from the program with arbitrary-precision arithmetic.
        {At(23, 59, 59, 999), 5, 6},
        {At(6, 30, 0, 1), 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millisecond);
        EXPECT_EQ(DiceAt(c.millisecond), (std::pair{c.first, c.second}));
    }
}

// Bounds far above a die's: the draw is the upper half of the 64-bit product of seed and bound, and
// every draw steps the seed once, whatever the bound. Computed apart from the program.
TEST(RandomSource, DrawIsTheUpperHalfOfSeedTimesBound) {
    Randomize(At(12, 34, 56, 789));
    struct Draw {
        uint32_t bound, seedAfter, value;
    };
    // The rows form a chain: each draw starts from the seed the row before left, so they cannot be
    // reordered or removed singly. Bound 0x80000000 halves the seed: 1162356371 gives 581178185.
    const Draw draws[] = {
        {0xFFFFFFFFu, 2099557098u, 2099557097u},
        {0x80000000u, 1162356371u, 581178185u},
        {1000000u, 1524927712u, 355049u},
        {6u, 102383713u, 0u},
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.bound);
        EXPECT_EQ(Random(d.bound), d.value);
        EXPECT_EQ(RandSeed, d.seedAfter);
    }
}

TEST_F(BettingRules, NewGameFromEveryState) {
    // A ruined player, one with almost nothing and one with more than the starting sum all get the
    // same 1000.
    for (int32_t before : {0, 1, 5000}) {
        Money = before;
        window.enableOrder.clear();
        window.number = 9;
        window.bet = 55;
        NewGame(window);
        EXPECT_EQ(Money, 1000);
        EXPECT_EQ(window.betBound, 1000);
        EXPECT_EQ(window.balanceLine, "$1000");
        EXPECT_EQ(window.messageArea, kPrompt);
        EXPECT_EQ(window.enableOrder, (std::vector{Control::RollButton, Control::NumberField, Control::BetField}));
        EXPECT_TRUE(window.AllPlayingEnabled(true));
        EXPECT_EQ(window.number, 9) << "a new game leaves the fields alone";
        EXPECT_TRUE(window.faces.empty()) << "and the dice";
    }
}

TEST_F(BettingRules, Payouts) {
    struct Case {
        int32_t number;
        int first, second;
        int32_t payout;
    };
    // The sides are 2 to 6 and 8 to 12. The stake is taken first, then the payout added: a bet of
    // 100 from 1000 ends at 1000 for the right side, 1300 for an exact hit and 900 for a loss.
    const Case cases[] = {
        {8, 5, 4, 100},                               // same side, high
        {9, 5, 4, 400},                               // exact hit
        {6, 1, 1, 100},                               // same side, low: sum 2 pays the bet back
        {2, 1, 1, 400},                               // exact hit at the low end
        {12, 6, 6, 400},                              // exact hit at the high end
        {7, 3, 4, 400},                               // 7 wins only exactly
        {7, 3, 3, 0},    {7, 4, 4, 0}, {6, 4, 3, 0},  // 7 is on neither side
        {8, 3, 4, 0},    {2, 6, 6, 0},                // the far sides
        {12, 1, 1, 0},   {5, 6, 2, 0},                // opposite sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("number %1, dice %2+%3").arg(c.number).arg(c.first).arg(c.second).toStdString());
        // Each row starts again from 1000; otherwise the expected balance would depend on the rows
        // before it.
        Money = 1000;
        window.faces.clear();
        window.number = c.number;
        window.bet = 100;
        RollRequest(window, FixedClock(ClockFor(c.first, c.second)));
        const int32_t balance = 1000 - 100 + c.payout;
        EXPECT_EQ(Money, balance);
        EXPECT_EQ(window.faces, (std::vector<std::pair<Die, int>>{{Die::Left, c.first}, {Die::Right, c.second}}));
        EXPECT_EQ(window.balanceLine, QString::number(balance)) << "no dollar sign after a roll";
        EXPECT_EQ(window.messageArea,
                  QStringLiteral("Выпало число %1, Ваш выигрыш составил $%2").arg(c.first + c.second).arg(c.payout) +
                      kCR + kPrompt);
        EXPECT_EQ(window.betBound, balance);
        EXPECT_TRUE(window.notices.isEmpty());
    }
}

TEST_F(BettingRules, RefusalsInOrderOfPrecedence) {
    const QString noMoney = QStringLiteral("У вас нет столько денег, измените ставку!");
    const QString tooSmall = QStringLiteral("Ставка не должна быть меньше $1, измените ставку!");
    const QString badNumber = QStringLiteral("Число должно быть в интервале от 2 до 12!");
    struct Case {
        int32_t money, number, bet;
        QString notice;
    };
    // The checks run in the order balance, smallest bet, number, and the first that fails ends the
    // roll. Number 13 with bet 501 of 500 breaks two rules and reports only the money.
    const Case cases[] = {
        {500, 8, 501, noMoney},  {500, 13, 501, noMoney},                          // the balance is checked first
        {500, 8, 0, tooSmall},   {500, 8, -5, tooSmall},   {500, 1, 0, tooSmall},  // only one notice, the bet's
        {500, 1, 10, badNumber}, {500, 13, 10, badNumber}, {0, 8, 1, noMoney},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        Money = c.money;
        // A new fake empties the journals, so the notice and the empty lists below belong to this
        // row alone.
        window = FakeWindow{};
        window.balanceLine = "before";
        window.messageArea = "message";
        window.betBound = 12345;
        window.number = c.number;
        window.bet = c.bet;
        // The time is of no account here, as a refused roll shows no dice.
        RollRequest(window, FixedClock(0));
        EXPECT_EQ(window.notices, QStringList{c.notice});
        EXPECT_EQ(Money, c.money);
        EXPECT_EQ(window.betBound, c.money) << "the bound is written after a refusal too";
        EXPECT_EQ(window.balanceLine, "before");
        EXPECT_EQ(window.messageArea, "message");
        EXPECT_TRUE(window.faces.empty());
        EXPECT_TRUE(window.enableOrder.empty());
    }
}

TEST_F(BettingRules, BetEqualToBalanceIsAccepted) {
    Money = 250;
    window.number = 12;
    // The whole balance is staked and hit exactly: 250 - 250 + 4 * 250 = 1000.
    window.bet = 250;
    RollRequest(window, FixedClock(ClockFor(6, 6)));
    EXPECT_TRUE(window.notices.isEmpty());
    EXPECT_EQ(Money, 1000);
}

TEST_F(BettingRules, RollsInTheSameMillisecondShowTheSamePair) {
    Money = 1000;
    window.number = 8;
    // With 1 staked from 1000 the second roll cannot be refused for lack of money, whatever the
    // first one brings.
    window.bet = 1;
    const UtcClock clock = FixedClock(At(7, 0, 0, 42));
    RollRequest(window, clock);
    RollRequest(window, clock);
    // An assertion that ends the test, because the lines below index the list up to 3.
    ASSERT_EQ(window.faces.size(), 4u);
    EXPECT_EQ(window.faces[0].second, window.faces[2].second);
    EXPECT_EQ(window.faces[1].second, window.faces[3].second);
}

TEST_F(BettingRules, RuinEndsTheGameAndANewGameRestarts) {
    NewGame(window);
    window.number = 2;
    window.bet = 1000;
    // Drops the three calls made by NewGame, so that the list checked below holds only those of
    // the losing roll.
    window.enableOrder.clear();
    RollRequest(window, FixedClock(ClockFor(3, 4)));
    EXPECT_EQ(Money, 0);
    EXPECT_EQ(window.balanceLine, "0");
    EXPECT_EQ(window.messageArea, QStringLiteral("Выпало число 7, Ваш выигрыш составил $0") + kCR + kRuined);
    EXPECT_EQ(window.enableOrder, (std::vector{Control::RollButton, Control::NumberField, Control::BetField}));
    EXPECT_TRUE(window.AllPlayingEnabled(false));
    EXPECT_EQ(window.betBound, 0);

    NewGame(window);
    EXPECT_EQ(window.balanceLine, "$1000");
    EXPECT_TRUE(window.AllPlayingEnabled(true));
}

TEST_F(BettingRules, WinsNeverWrapTheBalance) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t money, bet;
        int64_t payout;
        int32_t balance;
    };
    // Balances stop at the int32_t maximum. From kMax - 10 the sum would be kMax - 10 - 100 + 400
    // = kMax + 290, so it is cut to kMax; from kMax - 301 it is kMax - 1 and stays exact.
    const Case cases[] = {
        {kMax, kMax, int64_t{kMax} * 4, kMax},  // the largest stake, an exact hit
        {kMax - 10, 100, 400, kMax},            // crosses the limit by a little
        {kMax - 300, 100, 400, kMax},           // lands exactly on it
        {kMax - 301, 100, 400, kMax - 1},       // stays below it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        Money = c.money;
        window.number = 12;
        window.bet = c.bet;
        RollRequest(window, FixedClock(ClockFor(6, 6)));
        EXPECT_EQ(Money, c.balance);
        EXPECT_EQ(window.balanceLine, QString::number(c.balance));
        // The message names the full payout even where the balance was cut: 8589934588 in the
        // first row, which is why payout has 64 bits.
        EXPECT_TRUE(window.messageArea.startsWith(
            QStringLiteral("Выпало число 12, Ваш выигрыш составил $%1").arg(c.payout) + kCR))
            << window.messageArea.toStdString();
        EXPECT_EQ(window.betBound, c.balance);
    }
}

}  // namespace
