#include "analysis/Coach.h"

#include <gtest/gtest.h>

using namespace gorv;
using namespace gorv::analysis;

namespace {

// A decision of candidates with these scores (wins of 1000, no draws) on the
// numbers 1, 2, ...; the call made is `called`.
Decision decisionOf(std::initializer_list<long long> wins, std::int16_t called) {
    Decision d;
    d.called = called;
    std::int16_t number = 0;
    for (const long long w : wins)
        d.candidates.push_back({++number, w, 0, 1000, false});
    d.candidates[static_cast<std::size_t>(d.best().number - 1)].best = true;
    return d;
}

} // namespace

// Graded on the points the player reads, each boundary on its side; the
// losing call is named only past the first boundary.
TEST(Coach, EachGradeStartsAtItsBoundaryOfShownPoints) {
    const struct {
        double lost;
        bool losingMost;
        Grade grade;
    } rows[] = {
        {0.0, false, Grade::None},
        {0.044, false, Grade::None},
        {0.049, false, Grade::Dubious} /* shown as 5 */,
        {0.05, false, Grade::Dubious},
        {0.094, false, Grade::Dubious},
        {0.099, false, Grade::Mistake} /* 10 */,
        {0.10, false, Grade::Mistake},
        {0.194, false, Grade::Mistake},
        {0.199, false, Grade::Blunder} /* 20 */,
        {0.20, false, Grade::Blunder},
        {0.9, false, Grade::Blunder},
        {0.044, true, Grade::None},
        {0.05, true, Grade::Losing},
        {0.5, true, Grade::Losing},
    };
    for (const auto& row : rows)
        EXPECT_EQ(gradeOf(row.lost, row.losingMost), row.grade)
            << row.lost << (row.losingMost ? " (losing most)" : "");
}

// The losing call only in a lost game: the decision that lost the most, the
// earlier of two that lost as much.
TEST(Coach, TheLosingCallIsALostGamesAndTheEarlierOfEquals) {
    const std::vector<Decision> decisions{decisionOf({500, 400}, 2), decisionOf({900, 600}, 2),
                                          decisionOf({800, 500}, 2), decisionOf({700, 700}, 1)};
    EXPECT_EQ(losingDecision(decisions, Result::Lost), &decisions[1]);
    EXPECT_EQ(losingDecision(decisions, Result::Won), nullptr);
    EXPECT_EQ(losingDecision(decisions, Result::Draw), nullptr);
    EXPECT_EQ(losingDecision(decisions, std::nullopt), nullptr);
    EXPECT_EQ(losingDecision({}, Result::Lost), nullptr);
    const std::vector<Decision> equal{decisionOf({600, 500}, 2), decisionOf({700, 600}, 2)};
    EXPECT_EQ(losingDecision(equal, Result::Lost), &equal[0]);
}

// The best call of equal scores is the lowest number; a best call loses nothing.
TEST(Coach, TheBestOfEqualsIsTheLowerNumber) {
    const Decision d = decisionOf({300, 700, 700, 700}, 4);
    EXPECT_EQ(d.best().number, 2);
    EXPECT_NEAR(d.lost(), 0.0, 1e-12);
    EXPECT_NEAR(decisionOf({300, 700}, 1).lost(), 0.4, 1e-12);
}

// A decided game's result is the chance at its first call, plus what the
// player's calls gave up (never above nothing; a call among the best gives up
// nothing), plus what the computer's calls brought between them.
TEST(Coach, AGameSplitsIntoItsStartSkillAndLuck) {
    Decision amongTheBest = decisionOf({600, 590}, 2);
    amongTheBest.candidates[1].best = true; // within the interval of the highest
    const struct {
        const char* what;
        std::vector<Decision> decisions;
        std::optional<Result> result;
        double start, skill, luck;
    } cases[] = {
        // 0.6 at the start; the best call; the computer's reply brings it to
        // 0.3; a call 0.1 below the best, then a win from 0.2.
        {"won after a mistake",
         {decisionOf({600, 500}, 1), decisionOf({300, 200}, 2)},
         Result::Won,
         0.6,
         -0.1,
         0.5},
        {"lost from the best calls",
         {decisionOf({600, 500}, 1), decisionOf({300, 200}, 1)},
         Result::Lost,
         0.6,
         0.0,
         -0.6},
        {"drawn", {decisionOf({400, 500}, 1)}, Result::Draw, 0.5, -0.1, 0.1},
        {"a call among the best is credited the best", {amongTheBest}, Result::Won, 0.6, 0.0, 0.4},
        {"no call weighed", {}, Result::Draw, 0.5, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const std::optional<Split> s = splitOf(c.decisions, c.result);
        ASSERT_TRUE(s) << c.what;
        EXPECT_NEAR(s->start, c.start, 1e-12) << c.what;
        EXPECT_NEAR(s->skill, c.skill, 1e-12) << c.what;
        EXPECT_NEAR(s->luck, c.luck, 1e-12) << c.what;
        EXPECT_NEAR(s->start + s->skill + s->luck, s->result, 1e-12) << c.what;
    }
    EXPECT_FALSE(splitOf({decisionOf({600, 500}, 1)}, std::nullopt)) << "a game not decided";
}

// The summary's verdict, by the game's result and its split: a loss to luck
// when the computer's doing took more than the calls gave up, else to the
// call that gave up the most when it is graded, else to small losses; a win
// well played or despite a graded call. The luck of each reply is the step
// from the call as credited to the next call's chance (or the result).
TEST(Coach, AGamesVerdictSaysWhatDecidedIt) {
    const struct {
        const char* what;
        std::vector<Decision> decisions;
        Result result;
        GameVerdict verdict;
        std::size_t call; // the call that gave up the most
        std::vector<double> lucks;
    } cases[] = {
        {"lost from the best calls",
         {decisionOf({600, 500}, 1), decisionOf({300, 200}, 1)},
         Result::Lost,
         GameVerdict::LostToLuck,
         0,
         {-0.3, -0.3}},
        {"lost to a blunder, luck smaller",
         {decisionOf({600, 300}, 2), decisionOf({400, 350}, 1)},
         Result::Lost,
         GameVerdict::LostToCall,
         0,
         {0.1, -0.4}},
        {"lost to small losses",
         {decisionOf({200, 156}, 2), decisionOf({156, 116}, 2), decisionOf({116, 76}, 2),
          decisionOf({76, 40}, 2)},
         Result::Lost,
         GameVerdict::LostToCalls,
         0,
         {0.0, 0.0, 0.0, -0.04}},
        {"won despite a mistake",
         {decisionOf({600, 500}, 1), decisionOf({300, 200}, 2)},
         Result::Won,
         GameVerdict::WonDespiteCall,
         1,
         {-0.3, 0.8}},
        {"won well", {decisionOf({600, 580}, 2)}, Result::Won, GameVerdict::WonWell, 0, {0.42}},
        {"drawn", {decisionOf({400, 500}, 1)}, Result::Draw, GameVerdict::Drawn, 0, {0.1}},
    };
    for (const auto& c : cases) {
        const std::optional<Decided> decided = decidedBy(c.decisions, c.result);
        ASSERT_TRUE(decided) << c.what;
        EXPECT_EQ(decided->verdict, c.verdict) << c.what;
        EXPECT_EQ(decided->call, &c.decisions[c.call]) << c.what;
        const std::vector<double> lucks = lucksOf(c.decisions, c.result);
        ASSERT_EQ(lucks.size(), c.lucks.size()) << c.what;
        for (std::size_t i = 0; i < lucks.size(); ++i)
            EXPECT_NEAR(lucks[i], c.lucks[i], 1e-12) << c.what << " reply " << i;
    }
    EXPECT_FALSE(decidedBy({decisionOf({600, 500}, 1)}, std::nullopt)) << "a game not decided";
}

// A standing's mean and its 95 % band, 1.96 standard errors of the mean,
// none for fewer than two games.
TEST(Coach, AStandingsBandIsItsMeansNinetyFivePercent) {
    const struct {
        std::vector<double> values;
        double mean;
        std::optional<double> band;
    } cases[] = {
        {{}, 0, std::nullopt},
        {{1}, 1, std::nullopt},
        {{1, 0}, 0.5, 1.96 * std::sqrt(0.5 / 2)},
        {{0.5, 0.5, 0.5}, 0.5, 0.0},
        {{1, 0, 1, 1}, 0.75, 1.96 * std::sqrt(0.25 / 4)},
    };
    for (const auto& c : cases) {
        Tally t;
        for (const double v : c.values)
            t.add(v);
        const Mean m = t.mean();
        EXPECT_EQ(m.games, static_cast<int>(c.values.size()));
        EXPECT_NEAR(m.mean, c.mean, 1e-12);
        ASSERT_EQ(m.band.has_value(), c.band.has_value()) << c.values.size();
        if (c.band) {
            EXPECT_NEAR(*m.band, *c.band, 1e-12);
        }
    }
}

namespace {

// A card of these numbers in its first cells, the rest ascending after them.
CardNumbers cardOf(std::initializer_list<std::int16_t> first) {
    CardNumbers card{};
    std::vector<bool> used(26);
    std::size_t i = 0;
    for (const std::int16_t n : first)
        card[i++] = n, used[std::size_t(n)] = true;
    for (std::int16_t n = 1; n <= 25; ++n)
        if (!used[std::size_t(n)]) card[i++] = n;
    return card;
}

// A decision between the call made and the best, 30 points apart.
Decision between(std::int16_t called, std::int16_t best) {
    Decision d;
    d.called = called;
    d.candidates = {{std::min(called, best), 0, 0, 100, false},
                    {std::max(called, best), 0, 0, 100, false}};
    for (CandidateScore& c : d.candidates) {
        c.wins = c.number == best ? 60 : 30;
        c.best = c.number == best;
    }
    return d;
}

} // namespace

// Why a graded call lost: each kind found on a hand-made position, the first
// that holds. The player's card holds 1..25 in order (number n at cell n-1).
TEST(Coach, AGradedCallsReasonIsFoundOnTheCards) {
    const struct {
        const char* what;
        CardNumbers computer;
        std::vector<std::int16_t> marked;        // called by either
        std::vector<std::int16_t> computerCalls; // of them, the computer's
        int lines;
        Decision decision;
        Reason reason;
    } cases[] = {
        {"5 completed the top row",
         cardOf({25, 24, 23, 22, 21}),
         {1, 2, 3, 4},
         {},
         1,
         between(10, 5),
         {ReasonKind::PassedWin, 5}},
        // The computer's second row holds 20, 19, 18, 17, 16; it called 20 and 19.
        {"18 marked the computer's second row, two left",
         cardOf({1, 2, 3, 4, 5, 20, 19, 18, 17, 16}),
         {20, 19},
         {20, 19},
         1,
         between(18, 1),
         {ReasonKind::HelpedComputer, 18, 1, 2}},
        {"18 completed the computer's second row",
         cardOf({1, 2, 3, 4, 5, 20, 19, 18, 17, 16}),
         {20, 19, 17, 16},
         {20, 19},
         1,
         between(18, 1),
         {ReasonKind::HelpedComputer, 18, 1, 0}},
        // The computer's top row lacks 24 alone; the player's lines hold one mark each.
        {"10's lines are too far behind",
         cardOf({1, 8, 15, 17, 24}),
         {1, 8, 15, 17},
         {},
         1,
         between(10, 2),
         {ReasonKind::DeadLine, 10, 1, 1}},
        {"4 left the top row one short",
         cardOf({25, 9, 14, 18, 5}),
         {1, 2, 3},
         {},
         2,
         between(20, 4),
         {ReasonKind::BestAdvances, 4, 0, 1}},
    };
    for (const auto& c : cases) {
        Board board;
        board.setCard(Card::Player, cardOf({}));
        board.setCard(Card::Computer, c.computer);
        for (const std::int16_t n : c.marked) {
            Set_Mark(board, Card::Player, n);
            Set_Mark(board, Card::Computer, n);
        }
        const std::optional<Reason> r = reasonOf(board, c.decision, c.lines, c.computerCalls);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->kind, c.reason.kind) << c.what;
        EXPECT_EQ(r->number, c.reason.number) << c.what;
        if (c.reason.kind != ReasonKind::PassedWin) {
            EXPECT_EQ(r->line, c.reason.line) << c.what;
            EXPECT_EQ(r->left, c.reason.left) << c.what;
        }
    }
    // A call among the best has nothing to explain.
    Board board;
    board.setCard(Card::Player, cardOf({}));
    board.setCard(Card::Computer, cardOf({}));
    EXPECT_FALSE(reasonOf(board, between(4, 4), 1, {}));
}
