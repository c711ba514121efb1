// What the window's game asks of whatever shows it (the main window, a test
// recorder), and what the turn cycle tells those that only follow a game (the
// history's and the records' keepers, tests).
#pragma once

#include "computer/Rebuild.h"
#include "game/GameRecord.h"

#include <cstdint>
#include <functional>

namespace gorv {

class TurnView {
  public:
    virtual ~TurnView() = default;

    // Show the game as it now stands (cards, stars, texts, what is enabled).
    virtual void refresh() {}
    // Wait_Time: `then` goes on with the turn after `seconds`; meanwhile every
    // window stays alive and the main window takes no input. A view that goes
    // away first drops `then`: the turn stops and touches nothing more.
    virtual void waitTime(float seconds, std::function<void()> then) = 0;
    // Asks whether to reset the settings (true: yes), modally.
    virtual bool confirmSettingsReset() = 0;
    // The settings were reset; the records window goes with them (unloaded).
    virtual void settingsReset() {}
    // A decided game, once every follower has been told (the history has
    // kept it and the records counted it, where they follow): the one word of
    // a verdict a view has, with the game in its final state. Shows it (the records window
    // refreshes here too).
    virtual void showDecided(const GameRecord& record) {
        (void)record;
        refresh();
    }
};

// A follower of games (the simulator's trace, tests): told what happens, it
// changes nothing.
class GameObserver {
  public:
    virtual ~GameObserver() = default;
    virtual void gameStarted() {}
    virtual void numberCalled(bool byComputer, std::int16_t number, std::int16_t count) {
        (void)byComputer, (void)number, (void)count;
    }
    virtual void cardRebuilt(const LinePlan& plan) { (void)plan; }
    // The whole game, to each follower in the order they were added.
    virtual void gameDecided(const GameRecord& record) { (void)record; }
};

} // namespace gorv
