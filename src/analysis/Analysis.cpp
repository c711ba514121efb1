#include "Analysis.h"

#include "analysis/Coach.h"
#include "cards/Cards.h"
#include "computer/MoveSelection.h"
#include "game/Playout.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numeric>
#include <thread>
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace gorv::analysis {

namespace {

// Where the player was to call, worked out once: both cards as they stood
// (the computer's as the record has it, to be replaced) and the state.
struct Moment {
    Board board;
    GameState state;
};

// Puts `number` in `cell` of the computer's card, the number there where it stood.
void moveTo(Board& board, std::int16_t number, int cell) {
    const int from = board.cellOf(Card::Computer, number);
    if (from == cell || from < 0) return;
    const std::int16_t other = board.number(cell);
    board.setNumber(cell, number);
    board.setNumber(from, other);
}

// The computer's card laid out afresh by a uniform shuffle, in 24 draws
// where the game's own takes 400 (to the same distribution, as far as any
// number of playouts could tell).
void shuffleComputerCard(Board& board, Random& random) {
    CardNumbers numbers;
    for (int i = 0; i < 25; ++i)
        numbers[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
    random.burst([&](auto draw) {
        for (int i = 24; i > 0; --i)
            std::swap(numbers[static_cast<std::size_t>(i)],
                      numbers[static_cast<std::size_t>(draw(i + 1))]);
    });
    board.setCard(Card::Computer, numbers);
}

int computerLines(const Board& board) {
    return lineCounts(LineTests<std::uint64_t>(bothCards(board))).second;
}

// One thread's game, replayed from each drawn position.
class Player {
  public:
    Player() : random_(Random::seeded(0)), afterDraw_(random_) {}

    // What the playout of `seed` at the decision after `steps` steps of `game`
    // draws of what the player could not see, kept for each candidate to play
    // from (play): false when no computer's card of this game was drawn.
    bool prepare(const GameRecord& game, const Moment& at, std::size_t steps, std::uint64_t seed,
                 Model model) {
        if (!draw(game, at, steps, seed, model)) return false;
        drawn_ = game_;
        afterDraw_ = random_;
        return true;
    }

    // The verdict of `number` called on the last prepared draws.
    //
    // Every candidate of a decision is played on the same draws, and as far
    // as it can be, the same game: the numbers' names make no difference to
    // the rules, so calling `number` is calling `reference` with the two
    // names changed over on the player's card, and every candidate is the
    // same number to the computer, at the same drawn cell of its card.
    Verdict play(std::int16_t number, std::int16_t reference, Model model) {
        game_ = drawn_;
        random_ = afterDraw_;
        if (model == Model::FreshCard) {
            reference = number;
        } else {
            Board& b = game_.board;
            const int mine = b.cellOf(Card::Player, number),
                      other = b.cellOf(Card::Player, reference);
            b.setNumber(mine, reference);
            b.setNumber(other, number);
            // Where an uncalled number stands is as likely any open cell as
            // another, so the candidate may be put at a drawn one.
            std::uint32_t open = ~b.markedBits(Card::Computer) & ((1u << 25) - 1);
            for (int n = random_.drawPos(bitCount(open)); n > 0; --n)
                open &= open - 1;
            moveTo(b, reference, kComputerBase + std::countr_zero(open));
        }
        Verdict verdict = game_.call(game_.board.cellOf(Card::Player, reference), random_);
        // A game is decided by its 25th call at the latest.
        for (int call = 0; call < 25 && !verdict; ++call)
            verdict = game_.call(simulatedPlayerCell(game_.board, random_, true), random_);
        return verdict;
    }

    // What a playout of the decision draws, before the candidate is called.
    std::optional<Hidden> hidden(const GameRecord& game, const Moment& at, std::size_t steps,
                                 std::uint64_t seed, Model model) {
        if (!draw(game, at, steps, seed, model)) return std::nullopt;
        return Hidden{game_.board.numbers(Card::Computer), game_.board.markedBits(Card::Computer),
                      game_.state.g_HardTurn};
    }

  private:
    // What the player could not see, drawn by the model from the draws of
    // `seed` into game_: false when no card of this game was drawn.
    bool draw(const GameRecord& game, const Moment& at, std::size_t steps, std::uint64_t seed,
              Model model) {
        random_.restart(seed);
        if (model != Model::FreshCard) return drawConsistent(game, at, steps, model);
        return drawFresh(game, steps) &&
               callingPosition(hypothesis_, hypothesis_.steps.size(), game_.board, game_.state);
    }

    // The computer's card drawn from those that would have made the record's
    // first `steps` steps, into game_. Every uncalled number stands at each
    // open cell alike: the player's calls are marked where they stand; each
    // of the computer's calls is moved to the cell its chooser, on the card
    // as drawn so far, would have taken, which weighs each card by how likely
    // it made that call; HARD's rebuild is made afresh by its own rule.
    bool drawConsistent(const GameRecord& game, const Moment& at, std::size_t steps, Model model) {
        const LevelInfo& level = levelInfo(game.level);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            Board& board = game_.board;
            board = at.board;
            board.clearCard(Card::Computer);
            if (model == Model::Raced)
                shuffleComputerCard(board, random_);
            else
                Set_Panel(board, random_, Card::Computer);
            const std::int16_t hardTurn =
                level.drawsTurn ? Get_HardTurn(random_, game.lines) : at.state.g_HardTurn;
            bool possible = true;
            for (std::size_t i = 0; i < steps && possible; ++i) {
                const GameRecord::Step& s = game.steps[i];
                if (s.rebuild) continue;
                if (s.byComputer) {
                    probe_ = board;
                    chooseComputerNumber(probe_, random_, game.level, s.count, hardTurn);
                    const std::uint32_t taken =
                        probe_.markedBits(Card::Computer) & ~board.markedBits(Card::Computer);
                    possible = taken != 0;
                    if (possible) moveTo(board, s.number, kComputerBase + std::countr_zero(taken));
                }
                Set_Mark(board, Card::Computer, s.number);
                rebuildAfterCall(board, random_, lists_, game.level, game.lines, hardTurn, s.count,
                                 s.byComputer, nullptr);
            }
            // Lines only grow after the rebuild, and none is made before it:
            // a card that holds the winning lines now held them at a verdict.
            if (!possible || computerLines(board) >= game.lines) continue;
            game_.state = at.state;
            game_.state.g_HardTurn = hardTurn;
            return true;
        }
        return false;
    }

    // The model before: the computer's card shuffled afresh with the called
    // numbers marked (rebuilt afresh once past the rebuild's count), its
    // calls telling nothing. Into hypothesis_.
    bool drawFresh(const GameRecord& game, std::size_t steps) {
        const LevelInfo& level = levelInfo(game.level);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            GameRecord& h = hypothesis_;
            h.level = game.level;
            h.lines = game.lines;
            h.player = game.player;
            Board board;
            Set_Panel(board, random_, Card::Computer);
            h.computer = board.numbers(Card::Computer);
            h.hardTurn = level.drawsTurn ? Get_HardTurn(random_, game.lines) : game.hardTurn;
            h.steps.clear();
            for (std::size_t i = 0; i < steps; ++i) {
                const GameRecord::Step& s = game.steps[i];
                if (s.rebuild) continue;
                h.steps.push_back(s);
                Set_Mark(board, Card::Computer, s.number);
                rebuildAfterCall(board, random_, lists_, game.level, game.lines, h.hardTurn,
                                 s.count, s.byComputer, &h);
            }
            if (computerLines(board) < game.lines) return true;
        }
        return false;
    }

    // Drawn cards that already hold the winning lines are drawn again, this
    // often at most (a position where almost every card would is not weighed).
    static constexpr int kAttempts = 1000;
    Random random_, afterDraw_;
    Playout game_, drawn_;
    Board probe_;
    GameRecord hypothesis_;
    RebuildLists lists_;
};

// The candidate's number is left out on purpose of the mix: playout 7 of every candidate at one
// decision starts from the same seed and so meets the same hidden card and turn. Candidates are
// then compared on equal deals, and their scores differ less by luck. The decision is its index in
// the whole list, which is why analyseAt also builds the full list.
std::uint64_t seedOf(const Settings& s, long long gameId, std::size_t decision, long long playout) {
    const std::uint64_t game = splitmix64(s.seed ^ splitmix64(static_cast<std::uint64_t>(gameId)));
    const std::uint64_t moment = splitmix64(game ^ splitmix64(decision + 1));
    return splitmix64(moment + static_cast<std::uint64_t>(playout));
}

} // namespace

// Needs at least one candidate. max_element returns the first of equals, so the tie rule rests on
// decisionsOf having sorted the candidates by number.
const CandidateScore& Decision::best() const {
    // The highest score; ties to the lowest number.
    return *std::max_element(
        candidates.begin(), candidates.end(),
        [](const CandidateScore& a, const CandidateScore& b) { return a.score() < b.score(); });
}

double Decision::lostBy(const CandidateScore& c) const {
    return c.best ? 0 : std::max(0.0, best().score() - c.score());
}

double Decision::lost() const {
    const CandidateScore* made = find(called);
    return made ? lostBy(*made) : 0;
}

// Null when the number was not open at this decision. The pointer goes into candidates and lasts
// only while that vector is left alone.
const CandidateScore* Decision::find(std::int16_t number) const {
    for (const CandidateScore& c : candidates)
        if (c.number == number) return &c;
    return nullptr;
}

namespace {

// The decision after `steps` steps, none weighed yet, with the call made.
Decision decisionAt(const GameRecord& game, std::size_t steps, std::int16_t count,
                    std::int16_t called) {
    Decision d;
    d.steps = steps;
    d.count = count;
    d.called = called;
    const Board at = positionAfter(game, steps);
    for (int cell = 0; cell < 25; ++cell)
        if (!at.isMarked(cell)) d.candidates.push_back({at.number(cell), 0, 0, 0});
    std::sort(d.candidates.begin(), d.candidates.end(),
              [](const CandidateScore& a, const CandidateScore& b) { return a.number < b.number; });
    return d;
}

// Every decision of the game with its candidates, none weighed yet.
std::vector<Decision> decisionsOf(const GameRecord& game) {
    std::vector<Decision> decisions;
    if (!playable(game)) return decisions;
    for (std::size_t i = 0; i < game.steps.size(); ++i)
        if (const GameRecord::Step& s = game.steps[i]; s.playersCall())
            decisions.push_back(decisionAt(game, i, s.count, s.number));
    return decisions;
}

} // namespace

int usableCores() {
#ifdef Q_OS_LINUX
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// One for each task of a full analyse(), so it is the total that settings.done climbs to when
// nothing stops the run.
std::size_t candidates(const GameRecord& game) {
    std::size_t n = 0;
    for (const Decision& d : decisionsOf(game))
        n += d.candidates.size();
    return n;
}

namespace {

// A candidate's playouts one by one, on the draws of the decision's
// playout of the same index: 0 lost, 1 drawn, 2 won, kNone no card drawn.
using Outcomes = std::vector<std::uint8_t>;
constexpr std::uint8_t kNone = 3;

// A call counts among the best unless it is shown to score more than the
// edge of the best calls below the highest (kEqual, or bestCallsEdge's),
// where shown means its gap to the highest (under the race, the reference
// call's: referenceOf) stands this many standard errors
// from the edge, the gap measured playout by playout on common draws; past
// 16 times the first playouts, this many.
constexpr double kSure = 3.0, kSureLate = 1.0;
// Under the race: the late rounds' standard errors, and those a reference
// call's score is taken below its own (see referenceOf).
constexpr double kSureLateRaced = 1.5, kSureOfTop = 3.0;

struct Gap {
    double mean = 0, error = 0;
};

// The highest score's lead over `c`, over the playouts both have.
Gap gapOf(const Outcomes& leader, const Outcomes& c) {
    const std::size_t n = std::min(leader.size(), c.size());
    double sum = 0, squares = 0;
    long long k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (leader[i] == kNone || c[i] == kNone) continue;
        const double d = (int(leader[i]) - int(c[i])) / 2.0;
        sum += d;
        squares += d * d;
        ++k;
    }
    if (k < 2) return {0, 1};
    const double mean = sum / double(k);
    const double variance = std::max(0.0, (squares - sum * mean) / double(k - 1));
    return {mean, std::sqrt(variance / double(k))};
}

void tally(CandidateScore& c, const Outcomes& o) {
    c.wins = c.draws = c.playouts = 0;
    for (const std::uint8_t x : o) {
        if (x == kNone) continue;
        ++c.playouts;
        c.wins += x == 2;
        c.draws += x == 1;
    }
}

std::size_t leaderOf(const Decision& d) {
    return static_cast<std::size_t>(&d.best() - d.candidates.data());
}

// A parting of the calls' gaps between kEqual and kGroup: the calls at its
// ends (indices into the gaps) and the stretch between them, clipped.
struct Parting {
    std::size_t low, high;
    double from, to;
    double width() const { return to - from; }
};

// Every parting of `below` with room in it, lowest first.
std::vector<Parting> partingsOf(const std::vector<double>& below) {
    std::vector<std::size_t> order(below.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return below[a] < below[b]; });
    std::vector<Parting> partings;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        const std::size_t low = order[i], high = order[i + 1];
        const double from = std::max(below[low], kEqual), to = std::min(below[high], kGroup);
        if (to > from) partings.push_back({low, high, from, to});
    }
    return partings;
}

// The first of the widest partings, the one the best calls end at when it
// is kPart wide; none when there is no parting.
const Parting* widestOf(const std::vector<Parting>& partings) {
    const auto widest =
        std::max_element(partings.begin(), partings.end(),
                         [](const Parting& a, const Parting& b) { return a.width() < b.width(); });
    return widest == partings.end() ? nullptr : &*widest;
}

} // namespace

std::vector<std::size_t> contestedEnds(const std::vector<double>& below,
                                       const std::vector<double>& errors,
                                       const std::vector<double>& sure) {
    const std::vector<Parting> partings = partingsOf(below);
    std::vector<std::size_t> ends;
    const Parting* const widest = widestOf(partings);
    if (!widest) return ends;
    // An end clipped to kEqual or kGroup adds nothing to a width's variance,
    // and is not weighed again.
    const auto lowFree = [&](const Parting& p) { return below[p.low] > kEqual; };
    const auto highFree = [&](const Parting& p) { return below[p.high] < kGroup; };
    const auto variance = [&](const Parting& p) {
        return (lowFree(p) ? errors[p.low] * errors[p.low] : 0) +
               (highFree(p) ? errors[p.high] * errors[p.high] : 0);
    };
    const auto add = [&](const Parting& p) {
        for (const auto& [c, free] : {std::pair{p.low, lowFree(p)}, std::pair{p.high, highFree(p)}})
            if (free && std::find(ends.begin(), ends.end(), c) == ends.end()) ends.push_back(c);
    };
    const auto sureOf = [&](const Parting& p) { return std::min(sure[p.low], sure[p.high]); };
    if (std::abs(widest->width() - kPart) < sureOf(*widest) * std::sqrt(variance(*widest)))
        add(*widest);
    for (const Parting& p : partings) {
        if (&p == widest) continue;
        const double z = std::min(sureOf(*widest), sureOf(p));
        if (p.width() >= kPart - z * std::sqrt(variance(p)) &&
            widest->width() - p.width() < z * std::sqrt(variance(*widest) + variance(p))) {
            add(*widest);
            add(p);
        }
    }
    return ends;
}

namespace {

// The call the others' gaps are measured from: the highest score, or under
// the race the highest less kSureOfTop standard errors of its own, so that a
// call weighed little that happens to come out on top does not move every
// gap by its noise.
std::size_t referenceOf(const Decision& d, const Settings& settings) {
    if (settings.model != Model::Raced) return leaderOf(d);
    std::size_t reference = leaderOf(d);
    double surest = std::numeric_limits<double>::lowest();
    for (std::size_t c = 0; c < d.candidates.size(); ++c) {
        const CandidateScore& k = d.candidates[c];
        if (k.playouts == 0) continue;
        const double score = k.score(),
                     variance = std::max(0.0, k.win() + k.draw() / 4 - score * score);
        const double bound = score - kSureOfTop * std::sqrt(variance / double(k.playouts));
        if (bound > surest) surest = bound, reference = c;
    }
    return reference;
}

// A decision's best calls as its playouts so far show them; the candidates
// whose standing is not yet shown, to be weighed again (the reference first).
std::vector<std::size_t> judge(Decision& d, const std::vector<Outcomes>& outcomes,
                               const Settings& settings) {
    const std::size_t highest = leaderOf(d), reference = referenceOf(d, settings);
    const bool grouped = settings.model == Model::Grouped || settings.model == Model::Raced;
    std::vector<Gap> gaps(d.candidates.size());
    std::vector<double> below;
    for (std::size_t c = 0; c < d.candidates.size(); ++c) {
        if (c != reference) gaps[c] = gapOf(outcomes[reference], outcomes[c]);
        below.push_back(gaps[c].mean);
    }
    const Edge edge = grouped ? bestCallsEdge(below) : Edge{kEqual, kEqual};
    const long long late = settings.playouts << 4;
    const double sureLate = settings.model == Model::Raced ? kSureLateRaced : kSureLate;
    const auto sure = [&](std::size_t c) {
        return grouped && static_cast<long long>(outcomes[c].size()) >= late ? sureLate : kSure;
    };
    std::vector<std::size_t> open;
    for (std::size_t c = 0; c < d.candidates.size(); ++c) {
        d.candidates[c].best = c == highest || c == reference || gaps[c].mean <= edge.at;
        if (c != reference && std::abs(gaps[c].mean - edge.weighedFrom) < sure(c) * gaps[c].error)
            open.push_back(c);
    }
    if (settings.model == Model::Raced) {
        std::vector<double> errors, sures;
        for (std::size_t c = 0; c < d.candidates.size(); ++c) {
            errors.push_back(gaps[c].error);
            sures.push_back(sure(c));
        }
        for (const std::size_t c : contestedEnds(below, errors, sures))
            if (std::find(open.begin(), open.end(), c) == open.end()) open.push_back(c);
    }
    if (!open.empty()) open.insert(open.begin(), reference);
    return open;
}

// A candidate's playouts wanted in a round: from, up to (not including) to.
struct Wanted {
    std::size_t candidate;
    long long from, to;
};

// A stretch of one decision's playouts in a round, each drawn once for every
// candidate that wants it.
struct Task {
    std::size_t decision;
    long long from, to;
};

// Stretches short enough to share a round's work among the threads.
constexpr long long kStretch = 600;

// Weighs the decisions that `wanted` names, in place: every candidate the
// settings' playouts, then the unsettled ones again, doubling, a few rounds.
void weigh(const GameRecord& game, long long gameId, const Settings& settings,
           std::vector<Decision>& decisions, const std::function<bool(const Decision&)>& wanted,
           bool calledOnly = false) {
    std::vector<Moment> moments(decisions.size());
    std::vector<std::vector<Outcomes>> outcomes(decisions.size());
    std::vector<std::vector<Wanted>> round(decisions.size());
    for (std::size_t d = 0; d < decisions.size(); ++d) {
        if (!wanted(decisions[d])) continue;
        callingPosition(game, decisions[d].steps, moments[d].board, moments[d].state);
        outcomes[d].resize(decisions[d].candidates.size());
        for (std::size_t c = 0; c < decisions[d].candidates.size(); ++c)
            if (!calledOnly || decisions[d].candidates[c].number == decisions[d].called)
                round[d].push_back({c, 0, settings.playouts});
    }
    const int rounds = settings.rounds < 0 ? raceRounds(settings.model) : settings.rounds;
    const long long most = settings.playouts << std::clamp(rounds, 0, raceRounds(settings.model));
    bool first = true;
    for (;;) {
        std::vector<Task> tasks;
        // The first round's progress: each decision's candidates, counted up
        // by the share of its stretches done.
        std::vector<std::size_t> stretches(decisions.size());
        for (std::size_t d = 0; d < decisions.size(); ++d) {
            if (round[d].empty()) continue;
            long long from = std::numeric_limits<long long>::max(), to = 0;
            for (const Wanted& w : round[d]) {
                outcomes[d][w.candidate].resize(static_cast<std::size_t>(w.to), kNone);
                from = std::min(from, w.from);
                to = std::max(to, w.to);
            }
            for (long long p = from; p < to; p += kStretch, ++stretches[d])
                tasks.push_back({d, p, std::min(to, p + kStretch)});
        }
        if (tasks.empty()) break;
        std::vector<std::atomic<std::size_t>> finished(decisions.size());
        // Tasks are handed out as threads come free; each outcome depends on
        // its seed and candidate alone.
        std::atomic<std::size_t> next{0};
        std::atomic<bool> stopped{false};
        auto work = [&] {
            Player player;
            std::vector<std::size_t> playing;
            for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) {
                while (settings.paused && settings.paused->load() &&
                       !(settings.stop && settings.stop->load()))
                    settings.paused->wait(true);
                const Task& t = tasks[i];
                const Decision& d = decisions[t.decision];
                const std::int16_t reference = d.called ? d.called : d.candidates.front().number;
                for (long long p = t.from; p < t.to; ++p) {
                    if (settings.stop && settings.stop->load(std::memory_order_relaxed)) {
                        stopped = true;
                        return;
                    }
                    playing.clear();
                    for (const Wanted& w : round[t.decision])
                        if (w.from <= p && p < w.to) playing.push_back(w.candidate);
                    if (playing.empty()) continue;
                    const bool drawn =
                        player.prepare(game, moments[t.decision], d.steps,
                                       seedOf(settings, gameId, t.decision, p), settings.model);
                    for (const std::size_t c : playing) {
                        const Verdict v =
                            drawn ? player.play(d.candidates[c].number, reference, settings.model)
                                  : std::nullopt;
                        outcomes[t.decision][c][static_cast<std::size_t>(p)] =
                            !v                   ? kNone
                            : *v == Result::Won  ? 2
                            : *v == Result::Draw ? 1
                                                 : 0;
                    }
                }
                if (first && settings.done) {
                    const std::size_t k = finished[t.decision].fetch_add(1),
                                      of = stretches[t.decision], all = round[t.decision].size();
                    const std::size_t now =
                        settings.done->fetch_add(all * (k + 1) / of - all * k / of) +
                        (all * (k + 1) / of - all * k / of);
                    if (settings.progressed) settings.progressed(now);
                }
            }
        };
        const int jobs =
            std::clamp(settings.jobs, 1, static_cast<int>(std::max<std::size_t>(tasks.size(), 1)));
        std::vector<std::thread> threads;
        for (int j = 1; j < jobs; ++j)
            threads.emplace_back(work);
        work();
        for (std::thread& t : threads)
            t.join();
        first = false;
        for (std::size_t d = 0; d < decisions.size(); ++d) {
            const bool weighed = !round[d].empty();
            round[d].clear();
            if (!weighed) continue;
            for (std::size_t c = 0; c < decisions[d].candidates.size(); ++c)
                tally(decisions[d].candidates[c], outcomes[d][c]);
            if (calledOnly) continue;
            const std::vector<std::size_t> open = judge(decisions[d], outcomes[d], settings);
            if (stopped) continue;
            if (open.empty()) continue;
            if (settings.model == Model::Raced) {
                // Each call still open doubles its own playouts, up to the
                // most: one found near the edge only late is not weighed all
                // the way at once. The reference goes as far as the furthest
                // of them, no further: a gap counts the playouts both have.
                long long furthest = 0;
                for (std::size_t k = 1; k < open.size(); ++k) {
                    const auto had = static_cast<long long>(outcomes[d][open[k]].size());
                    if (had == 0 || had >= most) continue;
                    const long long to = std::min(most, 2 * had);
                    round[d].push_back({open[k], had, to});
                    furthest = std::max(furthest, to);
                }
                const auto had = static_cast<long long>(outcomes[d][open.front()].size());
                if (furthest > had) round[d].push_back({open.front(), had, furthest});
                continue;
            }
            long long reached = 0;
            for (const std::size_t c : open)
                reached = std::max(reached, static_cast<long long>(outcomes[d][c].size()));
            if (reached == 0 || reached >= most) continue;
            // The highest is weighed on past any other; the others as far.
            for (const std::size_t c : open)
                round[d].push_back({c, static_cast<long long>(outcomes[d][c].size()), 2 * reached});
        }
    }
}

} // namespace

Edge bestCallsEdge(const std::vector<double>& below) {
    const std::vector<Parting> partings = partingsOf(below);
    const Parting* const widest = widestOf(partings);
    if (!widest || widest->width() < kPart) return {kGroup, kGroup};
    return {widest->from, (widest->from + widest->to) / 2};
}

std::vector<Decision> analyse(const GameRecord& game, long long gameId, const Settings& settings) {
    std::vector<Decision> decisions = decisionsOf(game);
    weigh(game, gameId, settings, decisions, [](const Decision&) { return true; });
    return decisions;
}

std::vector<Decision> analyseCalls(const GameRecord& game, long long gameId,
                                   const Settings& settings) {
    std::vector<Decision> decisions = decisionsOf(game);
    weigh(
        game, gameId, settings, decisions, [](const Decision&) { return true; }, true);
    return decisions;
}

std::optional<Hidden> drawHidden(const GameRecord& game, std::size_t steps, std::uint64_t seed,
                                 Model model) {
    Moment at;
    if (!playerToCallAt(game, steps) || !callingPosition(game, steps, at.board, at.state))
        return std::nullopt;
    return Player().hidden(game, at, steps, seed, model);
}

std::optional<Decision> analyseNext(const GameRecord& game, long long gameId,
                                    const Settings& settings) {
    Board board;
    GameState state;
    if (!callingPosition(game, game.steps.size(), board, state)) return std::nullopt;
    std::vector<Decision> decisions{
        decisionAt(game, game.steps.size(), static_cast<std::int16_t>(state.g_Count + 1), 0)};
    weigh(game, gameId, settings, decisions, [](const Decision&) { return true; });
    return std::move(decisions.front());
}

// Here steps is the index of the call's step in game.steps, not the number of the decision. The
// figures equal those analyse() gives for the same decision; none comes back when that step is not
// a call of the player.
std::optional<Decision> analyseAt(const GameRecord& game, long long gameId,
                                  const Settings& settings, std::size_t steps) {
    std::vector<Decision> decisions = decisionsOf(game);
    const auto at = [steps](const Decision& d) { return d.steps == steps; };
    weigh(game, gameId, settings, decisions, at);
    const auto found = std::find_if(decisions.begin(), decisions.end(), at);
    if (found == decisions.end()) return std::nullopt;
    return std::move(*found);
}

std::uint64_t digestOf(const GameRecord& game, const StoredAnalysis& kept) {
    // FNV-1a over every figure, eight bytes each.
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](long long value) {
        for (int i = 0; i < 8; ++i) {
            h ^= (static_cast<std::uint64_t>(value) >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<long long>(game.level));
    mix(game.lines);
    mix(game.hardTurn);
    for (const std::int16_t n : game.player)
        mix(n);
    for (const std::int16_t n : game.computer)
        mix(n);
    for (const GameRecord::Step& s : game.steps) {
        mix(s.rebuild);
        mix(s.byComputer);
        mix(s.number);
        mix(s.count);
    }
    mix(kept.model);
    mix(static_cast<long long>(kept.seed));
    mix(kept.playouts);
    for (const StoredScore& s : kept.scores) {
        for (const long long v : {(long long)s.steps, (long long)s.count, (long long)s.called,
                                  (long long)s.number, s.wins, s.draws, s.done})
            mix(v);
        mix(s.best);
    }
    return h;
}

StoredAnalysis stored(const GameRecord& game, const std::vector<Decision>& decisions,
                      const Settings& settings) {
    StoredAnalysis kept;
    kept.model = static_cast<std::int16_t>(settings.model);
    kept.seed = settings.seed;
    kept.playouts = settings.playouts;
    for (const Decision& d : decisions)
        for (const CandidateScore& c : d.candidates)
            kept.scores.push_back({static_cast<std::int16_t>(d.steps), d.count, d.called, c.number,
                                   c.wins, c.draws, c.playouts, c.best});
    kept.digest = digestOf(game, kept);
    return kept;
}

std::optional<StoredAnalysis> fromTraced(const GameRecord& game,
                                         const std::vector<history::TracedDecision>& lines) {
    const std::vector<Decision> decisions = decisionsOf(game);
    if (lines.empty() || lines.size() != decisions.size()) return std::nullopt;
    StoredAnalysis kept;
    kept.model = lines.front().model;
    kept.playouts = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const history::TracedDecision& line = lines[i];
        if (line.model != kept.model || line.count != decisions[i].count ||
            line.called != decisions[i].called)
            return std::nullopt;
        for (const history::TracedCall& c : line.calls) {
            kept.playouts = std::min(kept.playouts, c.playouts);
            kept.scores.push_back({static_cast<std::int16_t>(decisions[i].steps), line.count,
                                   line.called, c.number, c.wins, c.draws, c.playouts, c.best});
        }
    }
    // Every candidate has at least the playouts asked; the seed is the trace's own.
    kept.digest = digestOf(game, kept);
    if (!fromStored(game, kept)) return std::nullopt;
    return kept;
}

std::optional<double> lossPerCall(const GameRecord& game, const StoredAnalysis& kept) {
    const auto decisions = fromStored(game, kept);
    if (!decisions) return std::nullopt;
    return meanLoss(*decisions);
}

double meanLoss(const std::vector<Decision>& decisions) {
    double lost = 0;
    for (const Decision& d : decisions)
        lost += d.lost();
    return decisions.empty() ? 0 : lost / double(decisions.size());
}

std::optional<std::vector<Decision>> fromStored(const GameRecord& game,
                                                const StoredAnalysis& kept) {
    if (kept.digest != digestOf(game, kept)) return std::nullopt;
    std::vector<Decision> decisions = decisionsOf(game);
    // More playouts than the race gives any candidate (without overflowing).
    const auto tooMany = [&kept](long long done) {
        const long long most = 1LL << raceRounds(static_cast<Model>(kept.model));
        return done / most > kept.playouts || (done / most == kept.playouts && done % most != 0);
    };
    std::size_t used = 0;
    for (Decision& d : decisions)
        for (CandidateScore& c : d.candidates) {
            const auto s = std::find_if(kept.scores.begin(), kept.scores.end(), [&](const auto& k) {
                return k.steps == static_cast<std::int16_t>(d.steps) && k.number == c.number;
            });
            if (s == kept.scores.end() || s->count != d.count || s->called != d.called ||
                s->wins < 0 || s->draws < 0 || s->wins + s->draws > s->done || tooMany(s->done))
                return std::nullopt;
            c.wins = s->wins;
            c.draws = s->draws;
            c.playouts = s->done;
            c.best = s->best;
            ++used;
        }
    if (used != kept.scores.size() || decisions.empty()) return std::nullopt;
    // The highest score is always among the best.
    for (Decision& d : decisions)
        d.candidates[leaderOf(d)].best = true;
    return decisions;
}

void appendAnalysis(const std::vector<Decision>& decisions, long long gameId,
                    std::optional<Result> result, std::string& out, Model model) {
    double lost = 0, worst = 0;
    std::int16_t worstCount = 0;
    history::TracedDecision line;
    line.model = static_cast<std::int16_t>(model);
    for (const Decision& d : decisions) {
        line.count = d.count;
        line.called = d.called;
        line.best = d.best().number;
        line.before = d.best().score();
        line.calls.clear();
        for (const CandidateScore& c : d.candidates)
            line.calls.push_back({c.number, c.wins, c.draws, c.playouts, c.best});
        history::appendAnalysisLine(line, gameId, out);
        const double cost = d.lost();
        lost += cost;
        if (cost > worst) worst = cost, worstCount = d.count;
    }
    history::appendSummaryLine(gameId, decisions.size(), lost, worstCount, worst,
                               splitOf(decisions, result), out);
}

} // namespace gorv::analysis
