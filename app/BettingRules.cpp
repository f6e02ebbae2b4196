#include "app/BettingRules.h"

#include "app/RandomSource.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

int32_t Money = 0;

namespace {

const QString kPrompt = QStringLiteral("Загадайте число от 2 до 12, и сделайте ставку.");
const QString kRuined = QStringLiteral("Вы проигрались в пух и прах, игра закончена.");
const QString kNotEnoughMoney = QStringLiteral("У вас нет столько денег, измените ставку!");
const QString kBetTooSmall = QStringLiteral("Ставка не должна быть меньше $1, измените ставку!");
const QString kNumberOutOfRange = QStringLiteral("Число должно быть в интервале от 2 до 12!");
constexpr QChar kCarriageReturn = QChar(13);

void SetPlayingControlsEnabled(BettingView& view, bool enabled) {
    using Control = BettingView::PlayingControl;
    for (Control control : {Control::RollButton, Control::NumberField, Control::BetField})
        view.SetPlayingControlEnabled(control, enabled);
}

// The refusal for a request, in order of precedence, or an empty text when the roll may go ahead.
QString Refusal(const BettingView& view) {
    if (view.Bet() > Money) return kNotEnoughMoney;
    if (view.Bet() < 1) return kBetTooSmall;
    if (view.Number() > 12 || view.Number() < 2) return kNumberOutOfRange;
    return {};
}

int64_t Payout(int32_t number, int sum, int32_t bet) {
    if (number == sum) return int64_t{bet} * 4;
    if (number < 7 && sum < 7) return bet;
    if (number > 7 && sum > 7) return bet;
    return 0;
}

// A long run of wins would carry the balance past the largest 32-bit amount; it stops there instead.
int32_t CappedBalance(int64_t balance) {
    return static_cast<int32_t>(std::min<int64_t>(balance, std::numeric_limits<int32_t>::max()));
}

void Roll(BettingView& view, const UtcClock& clock) {
    Money -= view.Bet();
    Randomize(clock());
    const int first = static_cast<int>(Random(6)) + 1;
    view.ShowDieFace(BettingView::Die::Left, first);
    const int second = static_cast<int>(Random(6)) + 1;
    view.ShowDieFace(BettingView::Die::Right, second);
    const int sum = first + second;

    const int64_t payout = Payout(view.Number(), sum, view.Bet());
    Money = CappedBalance(int64_t{Money} + payout);

    // The game's own rule, not a slip: after a roll the balance line is the bare amount; only a new
    // game writes it with "$". Players and the tests rely on both forms.
    view.SetBalanceLine(QString::number(Money));
    view.SetMessageArea(QStringLiteral("Выпало число %1, Ваш выигрыш составил $%2").arg(sum).arg(payout));
    if (Money == 0) {
        view.SetMessageArea(view.MessageArea() + kCarriageReturn + kRuined);
        SetPlayingControlsEnabled(view, false);
    } else {
        view.SetMessageArea(view.MessageArea() + kCarriageReturn + kPrompt);
    }
}

}  // namespace

uint32_t SystemUtcMillisecondsSinceMidnight() {
    return static_cast<uint32_t>(QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
}

void NewGame(BettingView& view) {
    Money = 1000;
    view.SetBetBound(Money);
    view.SetBalanceLine(QStringLiteral("$") + QString::number(Money));
    view.SetMessageArea(kPrompt);
    SetPlayingControlsEnabled(view, true);
}

void RollRequest(BettingView& view, const UtcClock& clock) {
    if (const QString refusal = Refusal(view); !refusal.isEmpty()) view.Notice(refusal);
    else Roll(view, clock);
    view.SetBetBound(Money);
}
