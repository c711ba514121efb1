#include "GameRecord.h"

#include "cards/Cards.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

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

// One event line, written by hand: the simulator and --history write millions.
class Line {
  public:
    explicit Line(std::string& out) : out_(out) {}
    Line& text(std::string_view t) {
        out_.append(t);
        return *this;
    }
    Line& number(long long n) {
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        const bool negative = n < 0;
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(n)
                                        : static_cast<unsigned long long>(n);
        do
            *--p = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0);
        if (negative) *--p = '-';
        out_.append(p, static_cast<std::size_t>(end - p));
        return *this;
    }
    // ,"name":[n,n,...]
    Line& numbers(const char* name, const CardNumbers& card) {
        text(",\"").text(name).text("\":[");
        for (std::size_t i = 0; i < card.size(); ++i) {
            if (i) out_ += ',';
            number(card[i]);
        }
        out_ += ']';
        return *this;
    }
    Line& marks(const char* name, std::uint32_t bits) {
        text(",\"").text(name).text("\":[");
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
    start.text("{\"game\":").number(id).text(",\"event\":\"start\"");
    // The time is text the history wrote itself (ISO 8601): no escaping is needed.
    if (!played.empty()) start.text(",\"played\":\"").text(played).text("\"");
    start.text(",\"level\":").number(r.level).text(",\"lines\":").number(r.lines);
    start.text(",\"hardTurn\":").number(r.hardTurn);
    start.numbers("player", r.player).numbers("computer", r.computer).end();
    for (const GameRecord::Step& s : r.steps) {
        Line line(out);
        line.text("{\"game\":").number(id);
        if (s.rebuild)
            line.text(",\"event\":\"rebuild\",\"count\":")
                .number(s.count)
                .text(",\"plan\":[")
                .number(s.plan.P1)
                .text(",")
                .number(s.plan.P2)
                .text(",")
                .number(s.plan.P3)
                .text("]")
                .numbers("computer", s.computer)
                .marks("marked", s.computerMarks);
        else
            line.text(",\"event\":\"call\",\"by\":\"")
                .text(s.byComputer ? "computer" : "player")
                .text("\",\"number\":")
                .number(s.number)
                .text(",\"count\":")
                .number(s.count);
        line.end();
    }
    Line verdict(out);
    verdict.text("{\"game\":").number(id).text(",\"event\":\"verdict\",\"status\":");
    verdict.number(r.status).text(",\"playerLines\":").number(r.playerLines);
    verdict.text(",\"computerLines\":").number(r.computerLines);
    verdict.numbers("computer", r.computerAtEnd)
        .marks("computerMarked", r.computerMarksAtEnd)
        .end();
}

} // namespace gorv
