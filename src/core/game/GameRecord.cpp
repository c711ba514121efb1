#include "GameRecord.h"

#include "cards/Cards.h"

#include <algorithm>
#include <cstdio>

namespace gorv {

namespace {

void setMarks(Board& board, Card card, std::uint32_t marks) {
    for (int i = 0; i < 25; ++i)
        board.setState(baseOf(card) + i, (marks >> i) & 1u ? CellState::Marked : CellState::Open);
}

} // namespace

std::size_t GameRecord::calls() const {
    return static_cast<std::size_t>(
        std::count_if(steps.begin(), steps.end(), [](const Step& s) { return !s.rebuild; }));
}

Board positionAfter(const GameRecord& record, std::size_t steps) {
    Board board;
    board.setCard(Card::Player, record.player);
    board.setCard(Card::Computer, record.computer);
    for (std::size_t i = 0; i < std::min(steps, record.steps.size()); ++i) {
        const GameRecord::Step& step = record.steps[i];
        if (step.rebuild) {
            for (int star = 12; star < kStarCount; ++star)
                board.setStar(star, false);
            board.setCard(Card::Computer, step.computer);
            setMarks(board, Card::Computer, step.computerMarks);
        } else {
            Set_Mark(board, kMarkComputer, step.number);
            Set_Mark(board, kMarkPlayer, step.number);
        }
        Cnt_Line(board, kCountPlayer);
        Cnt_Line(board, kCountComputer);
    }
    return board;
}

void GameRecorder::gameStarted() {
    const GameState& s = game_.state();
    record_ = {};
    record_.steps.reserve(26);
    record_.level = s.g_Level;
    record_.lines = s.g_WinLine;
    record_.hardTurn = s.g_HardTurn;
    record_.player = game_.board().numbers(Card::Player);
    record_.computer = game_.board().numbers(Card::Computer);
}

void GameRecorder::numberCalled(bool byComputer, std::int16_t number, std::int16_t count) {
    GameRecord::Step step;
    step.byComputer = byComputer;
    step.number = number;
    step.count = count;
    record_.steps.push_back(step);
}

void GameRecorder::cardRebuilt(const LinePlan& plan) {
    GameRecord::Step step;
    step.rebuild = true;
    step.byComputer = true;
    step.count = game_.state().g_Count;
    step.plan = plan;
    step.computer = game_.board().numbers(Card::Computer);
    step.computerMarks = game_.board().markedBits(Card::Computer);
    record_.steps.push_back(step);
}

void GameRecorder::verdictReached(std::int16_t status, std::int16_t playerLines,
                                  std::int16_t computerLines) {
    record_.status = status;
    record_.playerLines = playerLines;
    record_.computerLines = computerLines;
    record_.computerAtEnd = game_.board().numbers(Card::Computer);
    record_.computerMarksAtEnd = game_.board().markedBits(Card::Computer);
    if (decided) decided(record_);
}

namespace {

class Line {
  public:
    explicit Line(std::string& out) : out_(out) {}
    template <typename... Args> Line& put(const char* format, Args... args) {
        char text[256];
        const int n = std::snprintf(text, sizeof text, format, args...);
        out_.append(text, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof text) - 1)));
        return *this;
    }
    Line& numbers(const char* name, const CardNumbers& card) {
        put(",\"%s\":[", name);
        for (std::size_t i = 0; i < card.size(); ++i)
            put(i ? ",%d" : "%d", card[i]);
        out_ += ']';
        return *this;
    }
    Line& marks(const char* name, std::uint32_t bits) {
        put(",\"%s\":[", name);
        for (int i = 0; i < 25; ++i) {
            if (i) out_ += ',';
            out_ += (bits >> i) & 1u ? "true" : "false";
        }
        out_ += ']';
        return *this;
    }
    void end() { out_ += "}\n"; }

  private:
    std::string& out_;
};

} // namespace

void appendTrace(const GameRecord& r, long long id, std::string& out, const std::string& played) {
    Line start(out);
    start.put("{\"game\":%lld,\"event\":\"start\"", id);
    // The time is text the history wrote itself (ISO 8601): no escaping is needed.
    if (!played.empty()) start.put(",\"played\":\"%s\"", played.c_str());
    start.put(",\"level\":%d,\"lines\":%d,\"hardTurn\":%d", r.level, r.lines, r.hardTurn)
        .numbers("player", r.player)
        .numbers("computer", r.computer)
        .end();
    for (const GameRecord::Step& s : r.steps) {
        Line line(out);
        if (s.rebuild)
            line.put("{\"game\":%lld,\"event\":\"rebuild\",\"count\":%d,\"plan\":[%d,%d,%d]", id,
                     s.count, s.plan.P1, s.plan.P2, s.plan.P3)
                .numbers("computer", s.computer)
                .marks("marked", s.computerMarks);
        else
            line.put("{\"game\":%lld,\"event\":\"call\",\"by\":\"%s\",\"number\":%d,\"count\":%d",
                     id, s.byComputer ? "computer" : "player", s.number, s.count);
        line.end();
    }
    Line verdict(out);
    verdict
        .put("{\"game\":%lld,\"event\":\"verdict\",\"status\":%d,\"playerLines\":%d,"
             "\"computerLines\":%d",
             id, r.status, r.playerLines, r.computerLines)
        .numbers("computer", r.computerAtEnd)
        .marks("computerMarked", r.computerMarksAtEnd)
        .end();
}

} // namespace gorv
