#pragma once

#include "app/BettingRules.h"
#include "app/BettingView.h"

#include <QMainWindow>
#include <memory>

class Announcer;

namespace Ui {
class TForm1;
}

// The game table: two dice, the number and bet fields, the roll and new-game buttons, the balance
// line, the message area and the menu. Its buttons and menu run the betting rules.
class TForm1 : public QMainWindow, public BettingView {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The clock the dice are seeded from; the tests set one of their own.
    void SetClock(UtcClock clock) { clock_ = std::move(clock); }

    // The controls, named as in the window's layout.
    Ui::TForm1& Controls() { return *ui_; }

    // What the rules read and write.
    int32_t Number() const override;
    int32_t Bet() const override;
    void SetBetBound(int32_t maxValue) override;
    QString BalanceLine() const override;
    void SetBalanceLine(const QString& text) override;
    QString MessageArea() const override;
    void SetMessageArea(const QString& text) override;
    void SetPlayingControlEnabled(PlayingControl control, bool enabled) override;
    void ShowDieFace(Die die, int pips) override;
    void Notice(const QString& text) override;

public slots:
    void BitBtn1Click();  // new game
    void BitBtn2Click();  // roll request
    void Help1Click();
    void About2Click();
    void N2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AnnounceRoll();

    std::unique_ptr<Ui::TForm1> ui_;
    Announcer* announcer_ = nullptr;  // owned by the window
    UtcClock clock_ = SystemUtcMillisecondsSinceMidnight;
    bool diceShown_ = false;  // during a roll request: whether the dice were thrown
    int menuBarHeight_ = 0;   // the bar's height the window's height was last made for
};

// The main window, set by start-up.
extern TForm1* Form1;
