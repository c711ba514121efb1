/*
 * Scores every number the player could have called at each decision of a recorded game, by playing
 * the game on to a verdict many times from there. decisionsOf lists the decisions with their open
 * numbers, weigh hands these out to threads as tasks, and each thread's own Player draws hidden
 * cards that fit the steps so far and returns verdicts to count. The scores then go out as rows to
 * keep, as a mean loss or as JSON Lines, and fromStored turns kept rows back into decisions. Seeds
 * depend on the settings, game, decision and playout alone, so an analysis that runs to its end
 * gives the same figures on any number of threads.
 */
#include "Analysis.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"
#include "game/Playout.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace gorv::analysis {

namespace {

// One thread's game, replayed from each drawn position.
class Player {
  public:
    // This seed is never drawn from: playout() seeds again before its first draw.
    Player() : random_(Random::seeded(0)) {}

    // A playout of `number` called at the decision after `steps` steps of
    // `game`, on the draws of `seed`: the verdict it ends in, or none when no
    // computer's card of this game was drawn.
    Verdict playout(const GameRecord& game, std::size_t steps, std::int16_t number,
                    std::uint64_t seed) {
        // Seeding for each playout cuts every tie to the ones this thread played before, so it
        // does not matter which thread takes which task.
        random_ = Random::seeded(seed);
        if (!drawHidden(game, steps)) return std::nullopt;
        if (!callingPosition(hypothesis_, hypothesis_.steps.size(), game_.board, game_.state))
            return std::nullopt;
        // The candidate is a number but the game is called by cell, so it is looked up on the
        // player's card. Only this first call is given; the later ones come from
        // simulatedPlayerCell.
        Verdict verdict = game_.call(game_.board.cellOf(Card::Player, number), random_);
        // A game is decided by its 25th call at the latest.
        for (int call = 0; call < 25 && !verdict; ++call)
            verdict = game_.call(simulatedPlayerCell(game_.board, random_, true), random_);
        return verdict;
    }

  private:
    // What the player could not see, drawn afresh into hypothesis_: the
    // computer's card (rebuilt where the game had rebuilt it) and HARD's turn.
    bool drawHidden(const GameRecord& game, std::size_t steps) {
        const LevelInfo& level = levelInfo(game.level);
        const std::int16_t rebuildAt = level.rebuilds ? triggerCount(game.lines) : 0;
        // Draws and rejects: a card that would already have made the computer's lines contradicts
        // a game that was still going on, so it is thrown away and drawn again whole. After 1000
        // misses the playout has no verdict and is left out of the score.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            GameRecord& h = hypothesis_;
            h.level = game.level;
            h.lines = game.lines;
            h.player = game.player;
            Board board;
            Set_Panel(board, random_, Card::Computer);
            h.computer = board.numbers(Card::Computer);
            h.hardTurn = level.drawsTurn ? Get_HardTurn(random_, game.lines) : game.hardTurn;
            h.steps.clear();
            bool possible = true;
            for (std::size_t i = 0; i < steps && possible; ++i) {
                const GameRecord::Step& s = game.steps[i];
                // A recorded rebuild holds the computer's real card, which the player could not
                // see. The drawn card gets a rebuild of its own below, at the same count.
                if (s.rebuild) continue;
                h.steps.push_back(s);
                Set_Mark(board, Card::Computer, s.number);
                // The mark comes before the rebuild, which has to work on the card as it stands
                // after this call.
                if (s.count == rebuildAt) {
                    // No game ends before its rebuild with the computer's lines made.
                    Board counted = board;
                    possible = Cnt_Line(counted, Card::Computer) < game.lines;
                    LinePlan plan;
                    if (possible &&
                        rebuildComputerCard(board, random_, lists_, s.count, game.lines, &plan)) {
                        GameRecord::Step r;
                        r.rebuild = r.byComputer = true;
                        r.count = s.count;
                        r.plan = plan;
                        r.computer = board.numbers(Card::Computer);
                        r.computerMarks = board.markedBits(Card::Computer);
                        h.steps.push_back(r);
                    }
                }
            }
            if (!possible) continue;
            // The player is about to call, so the computer cannot have its lines yet. Counting on
            // a copy leaves the board itself as it was.
            Board counted = board;
            if (Cnt_Line(counted, Card::Computer) < game.lines) return true;
        }
        return false;
    }

    Random random_;
    Playout game_;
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

// Null when the number was not open at this decision. The pointer goes into candidates and lasts
// only while that vector is left alone.
const CandidateScore* Decision::find(std::int16_t number) const {
    for (const CandidateScore& c : candidates)
        if (c.number == number) return &c;
    return nullptr;
}

namespace {

// Every decision of the game with its candidates, none weighed yet.
std::vector<Decision> decisionsOf(const GameRecord& game) {
    std::vector<Decision> decisions;
    if (!playable(game)) return decisions;
    for (std::size_t i = 0; i < game.steps.size(); ++i) {
        const GameRecord::Step& s = game.steps[i];
        if (!s.playersCall()) continue;
        Decision d;
        // The steps before this one, so the position excludes the call itself and the number
        // really called is weighed among the others.
        d.steps = i;
        d.count = s.count;
        d.called = s.number;
        const Board at = positionAfter(game, i);
        for (int cell = 0; cell < 25; ++cell)
            if (!at.isMarked(cell)) d.candidates.push_back({at.number(cell), 0, 0, 0});
        std::sort(
            d.candidates.begin(), d.candidates.end(),
            [](const CandidateScore& a, const CandidateScore& b) { return a.number < b.number; });
        decisions.push_back(std::move(d));
    }
    return decisions;
}

} // namespace

// One for each task of a full analyse(), so it is the total that settings.done climbs to when
// nothing stops the run.
std::size_t candidates(const GameRecord& game) {
    std::size_t n = 0;
    for (const Decision& d : decisionsOf(game))
        n += d.candidates.size();
    return n;
}

namespace {

// Weighs the decisions that `wanted` names, in place.
void weigh(const GameRecord& game, long long gameId, const Settings& settings,
           std::vector<Decision>& decisions, const std::function<bool(const Decision&)>& wanted) {
    // Every candidate of every decision a task, handed out as threads come free;
    // each task's figures depend on its seeds alone.
    std::vector<std::pair<std::size_t, std::size_t>> tasks;
    for (std::size_t d = 0; d < decisions.size(); ++d)
        if (wanted(decisions[d]))
            for (std::size_t c = 0; c < decisions[d].candidates.size(); ++c)
                tasks.emplace_back(d, c);
    // Each index goes to one thread only, so the scores are written without a lock. The decisions
    // must not be added to or moved while threads run.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        Player player;
        for (std::size_t t; (t = next.fetch_add(1)) < tasks.size();) {
            Decision& d = decisions[tasks[t].first];
            CandidateScore& c = d.candidates[tasks[t].second];
            for (long long p = 0; p < settings.playouts; ++p) {
                // Stopping leaves this candidate with the playouts it has so far and does not
                // count it as done.
                if (settings.stop && settings.stop->load(std::memory_order_relaxed)) return;
                const Verdict verdict = player.playout(game, d.steps, c.number,
                                                       seedOf(settings, gameId, tasks[t].first, p));
                // Playouts without a verdict are not counted, so a candidate can end with fewer
                // than settings.playouts.
                if (!verdict) continue;
                ++c.playouts;
                c.wins += verdict == Result::Won;
                c.draws += verdict == Result::Draw;
            }
            if (settings.done) settings.done->fetch_add(1);
        }
    };
    // At least one thread and no more than there are tasks: 8 jobs for 3 tasks give 3, and no
    // tasks at all give 1.
    const int jobs =
        std::clamp(settings.jobs, 1, static_cast<int>(std::max<std::size_t>(tasks.size(), 1)));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too; one job starts no thread.
    for (int j = 1; j < jobs; ++j)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
}

} // namespace

std::vector<Decision> analyse(const GameRecord& game, long long gameId, const Settings& settings) {
    std::vector<Decision> decisions = decisionsOf(game);
    weigh(game, gameId, settings, decisions, [](const Decision&) { return true; });
    return decisions;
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

// Flattens the decisions in order, keeping each one's candidates together, as lossPerCall needs.
history::StoredAnalysis stored(const std::vector<Decision>& decisions, const Settings& settings) {
    history::StoredAnalysis kept;
    kept.seed = settings.seed;
    kept.playouts = settings.playouts;
    for (const Decision& d : decisions)
        for (const CandidateScore& c : d.candidates)
            kept.scores.push_back({static_cast<std::int16_t>(d.steps), d.count, d.called, c.number,
                                   c.wins, c.draws, c.playouts});
    return kept;
}

std::optional<double> lossPerCall(const history::StoredAnalysis& kept) {
    // The scores come decision by decision (by steps), each decision's candidates together.
    double lost = 0;
    int decisions = 0;
    // The inner loop moves i past one run of equal steps, so each turn here is one decision. With
    // 10 playouts each, a best of 6 wins and 2 draws scores 0.7 and a called number with 4 wins
    // 0.4: 0.3 is lost. If the only other decision lost nothing, the mean is 0.15.
    for (std::size_t i = 0; i < kept.scores.size();) {
        const std::int16_t steps = kept.scores[i].steps;
        double best = 0, called = 0;
        for (; i < kept.scores.size() && kept.scores[i].steps == steps; ++i) {
            const history::StoredScore& s = kept.scores[i];
            const double score =
                s.done ? (double(s.wins) + double(s.draws) / 2) / double(s.done) : 0;
            best = std::max(best, score);
            if (s.number == s.called) called = score;
        }
        lost += best - called;
        ++decisions;
    }
    if (decisions == 0) return std::nullopt;
    return lost / decisions;
}

// Takes the rows only if they match the game exactly: one for each candidate, with the same count
// and call and with sums that are possible. A negative done fails too, as wins and draws are at
// least 0.
std::optional<std::vector<Decision>> fromStored(const GameRecord& game,
                                                const history::StoredAnalysis& kept) {
    std::vector<Decision> decisions = decisionsOf(game);
    std::size_t used = 0;
    for (Decision& d : decisions)
        for (CandidateScore& c : d.candidates) {
            const auto s = std::find_if(kept.scores.begin(), kept.scores.end(), [&](const auto& k) {
                return k.steps == static_cast<std::int16_t>(d.steps) && k.number == c.number;
            });
            if (s == kept.scores.end() || s->count != d.count || s->called != d.called ||
                s->wins < 0 || s->draws < 0 || s->wins + s->draws > s->done ||
                s->done > kept.playouts)
                return std::nullopt;
            c.wins = s->wins;
            c.draws = s->draws;
            c.playouts = s->done;
            ++used;
        }
    // Rows left over, such as a duplicate or a number that was not open, make the sizes differ and
    // refuse the whole analysis.
    if (used != kept.scores.size() || decisions.empty()) return std::nullopt;
    return decisions;
}

namespace {

void appendFraction(std::string& out, double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", x);
    out += text;
}

} // namespace

void appendAnalysis(const std::vector<Decision>& decisions, long long gameId, std::string& out) {
    const std::string game = std::to_string(gameId);
    double lost = 0, worst = 0;
    std::int16_t worstCount = 0;
    for (const Decision& d : decisions) {
        const CandidateScore& best = d.best();
        out += "{\"event\":\"analysis\",\"game\":" + game +
               ",\"count\":" + std::to_string(d.count) + ",\"called\":" + std::to_string(d.called) +
               ",\"best\":" + std::to_string(best.number) + ",\"calls\":[";
        for (std::size_t i = 0; i < d.candidates.size(); ++i) {
            const CandidateScore& c = d.candidates[i];
            if (i) out += ',';
            out += "{\"number\":" + std::to_string(c.number) + ",\"win\":";
            appendFraction(out, c.win());
            out += ",\"draw\":";
            appendFraction(out, c.draw());
            out += ",\"playouts\":" + std::to_string(c.playouts) + "}";
        }
        out += "]}\n";
        const CandidateScore* called = d.find(d.called);
        // A called number that is not among the candidates costs nothing here, whereas lossPerCall
        // would charge it the whole best score.
        const double cost = called ? std::max(0.0, best.score() - called->score()) : 0;
        lost += cost;
        // Only a greater cost replaces the worst, so the earliest of equals stays: costs 0.1, 0.3
        // and 0.3 at counts 4, 7 and 9 give worstCount 7. It stays 0 when no call lost anything.
        if (cost > worst) worst = cost, worstCount = d.count;
    }
    out += "{\"event\":\"summary\",\"game\":" + game +
           ",\"decisions\":" + std::to_string(decisions.size()) + ",\"lost\":";
    appendFraction(out, lost);
    out += ",\"worstCount\":" + std::to_string(worstCount) + ",\"worstLost\":";
    appendFraction(out, worst);
    out += "}\n";
}

} // namespace gorv::analysis
