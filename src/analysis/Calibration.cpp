#include "Calibration.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"
#include "game/Playout.h"

#include <algorithm>
#include <cmath>

namespace gorv::analysis {

void Calibration::add(std::size_t call, double score, double result) {
    if (byCall.size() <= call) byCall.resize(call + 1);
    for (Tally* t : {&byCall[call], &bins[std::min<std::size_t>(9, std::size_t(score * 10))]}) {
        t->scores += score;
        t->results += result;
        ++t->n;
    }
    squares += (score - result) * (score - result);
}

void Calibration::addGame(const GameRecord& game, long long gameId, const Settings& settings) {
    if (!game.result) return;
    const double result = chanceOf(*game.result);
    std::size_t call = 0;
    for (const Decision& d : analyseCalls(game, gameId, settings))
        if (const CandidateScore* made = d.find(d.called); made && made->playouts)
            add(call++, made->score(), result);
}

void Calibration::merge(const Calibration& other) {
    if (byCall.size() < other.byCall.size()) byCall.resize(other.byCall.size());
    const auto join = [](Tally& a, const Tally& b) {
        a.scores += b.scores;
        a.results += b.results;
        a.n += b.n;
    };
    for (std::size_t i = 0; i < other.byCall.size(); ++i)
        join(byCall[i], other.byCall[i]);
    for (std::size_t i = 0; i < bins.size(); ++i)
        join(bins[i], other.bins[i]);
    squares += other.squares;
}

long long Calibration::decisions() const {
    long long n = 0;
    for (const Tally& t : bins)
        n += t.n;
    return n;
}

double Calibration::error() const {
    double sum = 0;
    for (const Tally& t : bins)
        sum += std::abs(t.scores - t.results);
    return decisions() ? sum / double(decisions()) : 0;
}

double Calibration::brier() const {
    return decisions() ? squares / double(decisions()) : 0;
}

GameRecord playedGame(Level level, std::int16_t lines, std::uint64_t seed, const Choice& choose) {
    GameRecord record;
    Random random = Random::seeded(seed);
    Playout game;
    game.record = &record;
    game.state.g_Level = level;
    game.state.g_WinLine = lines;
    Set_Panel(game.board, random, Card::Player);
    Set_Panel(game.board, random, Card::Computer);
    game.start(random);
    Verdict verdict;
    for (int call = 0; call < 25 && !verdict; ++call)
        verdict = game.call(choose(record, game.board, random), random);
    return record;
}

GameRecord simulatedGame(Level level, std::int16_t lines, std::uint64_t seed, bool greedy) {
    return playedGame(level, lines, seed, [greedy](const GameRecord&, const Board& b, Random& r) {
        return simulatedPlayerCell(b, r, greedy);
    });
}

} // namespace gorv::analysis
