#pragma once

#include <QString>
#include <cstdint>

// The few window operations the betting rules use. The main window provides them in the game;
// the unit tests provide them with a fake window.
class BettingView {
public:
    enum class PlayingControl { RollButton, NumberField, BetField };
    enum class Die { Left, Right };

    virtual ~BettingView() = default;

    virtual int32_t Number() const = 0;  // the number field's Value
    virtual int32_t Bet() const = 0;     // the bet field's Value
    virtual void SetBetBound(int32_t maxValue) = 0;
    virtual QString BalanceLine() const = 0;
    virtual void SetBalanceLine(const QString& text) = 0;
    virtual QString MessageArea() const = 0;
    virtual void SetMessageArea(const QString& text) = 0;
    virtual void SetPlayingControlEnabled(PlayingControl control, bool enabled) = 0;
    virtual void ShowDieFace(Die die, int pips) = 0;  // loads bitmap resource "K" + pips
    virtual void Notice(const QString& text) = 0;     // modal, returns when closed
};
