#include "advice/review_verdicts.h"

#include <algorithm>
#include <array>

namespace quintet {
namespace {

constexpr int32_t kLineReach = 5;  // a stone changes the threats of squares up to five away along a line

bool Contains(const std::vector<ProtocolSquare>& squares, ProtocolSquare square) {
  return std::find(squares.begin(), squares.end(), square) != squares.end();
}

Board WithStone(Board board, int32_t colour, ProtocolSquare square) {
  board.at(square.x + 1, square.y + 1) = colour;
  return board;
}

/// After the mover's stone: whether the opponent, with its next stone, completes five or makes two threats at
/// once. When the mover has a four the opponent's stone must take its square (two such squares: it cannot).
bool AllowsDoubleThreat(const Board& after, int32_t mover, std::vector<ProtocolSquare>* where = nullptr) {
  const int32_t opponent = OtherColour(mover);
  const ThreatFacts opponent_facts = FindThreats(after, opponent);
  if (!opponent_facts.five_squares.empty()) return true;
  const ThreatFacts mover_facts = FindThreats(after, mover);
  if (mover_facts.five_squares.size() >= 2) return false;
  std::vector<ProtocolSquare> squares = DoubleThreatSquares(after, opponent);
  if (mover_facts.five_squares.size() == 1) {
    const ProtocolSquare forced = mover_facts.five_squares.front();
    squares.erase(std::remove_if(squares.begin(), squares.end(), [forced](ProtocolSquare s) { return s != forced; }),
                  squares.end());
  }
  if (where != nullptr) *where = squares;
  return !squares.empty();
}

/// A move that stops the opponent's threat, and how far the search behind its "no win" went.
struct Prevention {
  ProtocolSquare square;
  bool ran_out = false;
};

/// A move the mover had, other than `played`, after which the opponent has no double threat and the prover
/// finds it no win: one on a line near the opponent's double-threat squares or its fours, else one that
/// makes a four of the mover's own.
std::optional<Prevention> PreventingMove(const Board& before, int32_t mover, ProtocolSquare played, Prover& prover) {
  const int32_t opponent = OtherColour(mover);
  std::vector<ProtocolSquare> targets = DoubleThreatSquares(before, opponent);
  const ThreatFacts opponent_facts = FindThreats(before, opponent);
  targets.insert(targets.end(), opponent_facts.five_squares.begin(), opponent_facts.five_squares.end());
  // The squares of the threats themselves first: taking one is what a player looks for.
  std::vector<ProtocolSquare> candidates = targets;
  for (const ProtocolSquare& target : targets) {
    for (const Direction& step : kDirections) {
      for (int32_t k = -kLineReach; k <= kLineReach; ++k) {
        const ProtocolSquare square{target.x + k * step.dx, target.y + k * step.dy};
        if (InPlayArea(square.x + 1, square.y + 1)) candidates.push_back(square);
      }
    }
  }
  std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(targets.size()), candidates.end(),
            [](ProtocolSquare a, ProtocolSquare b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // A four of the mover's own only puts the threat off by a move: it is named when nothing else stops it.
  const std::vector<ProtocolSquare> fours = FourSquares(before, mover);
  candidates.insert(candidates.end(), fours.begin(), fours.end());
  std::array<bool, kBoardSide * kBoardSide> tried{};
  for (const ProtocolSquare& square : candidates) {
    bool& seen = tried[static_cast<size_t>(square.x * kBoardSide + square.y)];
    if (seen || square == played || before.at(square.x + 1, square.y + 1) != EMPTY) continue;
    seen = true;
    if (CompletesFive(before, mover, square.x + 1, square.y + 1)) return Prevention{square};
    if (AllowsDoubleThreat(WithStone(before, mover, square), mover)) continue;
    const SaveCheck check = prover.Saves(before, mover, square);
    if (check.saves) return Prevention{square, check.ran_out};
  }
  return std::nullopt;
}

/// "a four-three at m12", "an open four at m12", "two fours at m12" for the opponent's answer.
std::string DoubleThreatWords(const Board& after, int32_t colour, ProtocolSquare square) {
  const MoveDescription answer = DescribeMove(after, colour, square);
  switch (answer.double_threat) {
    case DoubleThreat::kFourFour: return "a four-four at " + SquareName(square);
    case DoubleThreat::kFourThree: return "a four-three at " + SquareName(square);
    default: break;
  }
  for (const Shape& shape : answer.made) {
    if (shape.kind == ShapeKind::kOpenFour) return "an open four at " + SquareName(square);
  }
  return "a four with an open three at " + SquareName(square);
}

/// What a saving move is said to do, no more than its search showed: "l12 would have left Black no forced
/// win" when the search finished, else "after l12 the review found no forced win for Black (within 40,000
/// nodes)".
std::string SavingWords(ProtocolSquare move, int32_t opponent, bool ran_out, int64_t nodes) {
  if (!ran_out) return SquareName(move) + " would have left " + ColourName(opponent) + " no forced win";
  return "after " + SquareName(move) + " the review found no forced win for " + ColourName(opponent) + " (within " +
         NodesText(nodes) + " nodes)";
}

/// "no defence found among the 12 moves tried", or when the rules show the other moves lose too, "the
/// position was already lost".
std::string NoDefenceWords(bool proven, int32_t tried) {
  if (proven) return "the position was already lost";
  return "no defence found among the " + std::to_string(tried) + (tried == 1 ? " move" : " moves") + " tried";
}

/// An evaluation as a player reads one: signed, "≤" before a bound.
std::string EvaluationText(int32_t score, bool exact) {
  return (exact ? "" : "\u2264") + std::string(score > 0 ? "+" : "") + std::to_string(score);
}

}  // namespace

std::string VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kFiveMissed: return "five-missed";
    case Verdict::kFourNotBlocked: return "four-not-blocked";
    case Verdict::kWinMissed: return "win-missed";
    case Verdict::kOpenThreeNotBlocked: return "open-three-not-blocked";
    case Verdict::kDoubleThreatAllowed: return "double-threat-allowed";
    case Verdict::kLossAllowed: return "loss-allowed";
    case Verdict::kEngineAgrees: return "engine-agrees";
    case Verdict::kEngineDiffers: return "engine-differs";
  }
  return "";
}

MoveReview JudgeMove(const std::vector<ProtocolSquare>& moves, size_t index, const Advice& engine) {
  Prover prover;
  return JudgeMove(moves, index, engine, prover);
}

MoveReview JudgeMove(const std::vector<ProtocolSquare>& moves, size_t index, const Advice& engine, Prover& prover) {
  MoveReview review;
  review.number = index + 1;
  review.colour = ColourOfMove(index);
  review.square = moves[index];
  review.engine = engine;
  const int32_t mover = review.colour;
  const int32_t opponent = OtherColour(mover);
  const Board before = BoardOfMoves(moves, index);
  if (!InPlayArea(review.square.x + 1, review.square.y + 1) ||
      before.at(review.square.x + 1, review.square.y + 1) != EMPTY) {
    review.note = "no move of this game";
    return review;
  }
  review.words = DescribeMove(before, mover, review.square);
  const MoveDescription& words = review.words;
  const bool five = words.completes_five;

  if (engine.available) review.engine_score = DecisionScore(engine.decision);
  if (engine.available) review.engine_outcome = engine.outcome;
  const Board after = WithStone(before, mover, review.square);

  // The proofs: the mover's win before the move and whether the move keeps it, the opponent's after it,
  // and when the opponent has one, whether some other move would have left it none.
  const std::optional<ProvenWin> mover_win = engine.available ? engine.proof : prover.Win(before, mover);
  std::optional<ProvenWin> kept;
  if (mover_win && !five) kept = prover.WinStartingWith(before, mover, review.square);
  std::optional<ProvenWin> opponent_win;
  if (!five && !kept) opponent_win = prover.Win(after, opponent);
  // After a four of the mover's no proof starts while it holds its five square: the opponent's block is
  // played, and the opponent's win is asked for from there, the mover looking for a defence (with fours of
  // its own, to the depth a saving move has).
  std::string opponent_words = opponent_win ? ProvenWinText(*opponent_win) : "";
  const std::vector<ProtocolSquare> fives_after = FindThreats(after, mover).five_squares;
  if (!five && !kept && !opponent_win && fives_after.size() == 1 && FindThreats(after, opponent).five_squares.empty()) {
    const ProtocolSquare block = fives_after.front();
    opponent_win = prover.WinStartingWith(after, opponent, block);
    if (opponent_win) {
      opponent_words = ProvenWinText(*opponent_win);
    } else {
      const Defence later = prover.FindDefence(WithStone(after, opponent, block), mover, std::nullopt, std::nullopt,
                                               kMostForcingFours - 1);
      if (later.Lost()) {
        opponent_win = later.threat;
        review.forced_block = block;
        opponent_words = "after the block at " + SquareName(block) + ", " + ProvenWinText(*later.threat) + " (" +
                         NoDefenceWords(later.ProvenLost(), later.tried) + ")";
      }
    }
  }
  Defence defence;
  if (opponent_win && !mover_win) {
    const std::optional<ProtocolSquare> engine_move =
        engine.available ? std::optional<ProtocolSquare>(engine.move) : std::nullopt;
    defence = prover.FindDefence(before, mover, engine_move, review.square);
    if (!defence.threat && engine_move && *engine_move != review.square) {
      const SaveCheck check = prover.Saves(before, mover, *engine_move);
      if (check.saves) {
        defence.saving_move = engine_move;
        defence.saving_ran_out = check.ran_out;
      }
    }
    review.no_defence_found = defence.Lost();
    review.already_lost = defence.ProvenLost();
    review.defences_tried = defence.tried;
    review.saving_move = defence.saving_move;
    if (defence.saving_move) review.saving_claim = defence.SavingClaim();
  }
  // The move played leaves no proven win, or another would have, or the mover had its own.
  review.held_before = !opponent_win || mover_win || defence.saving_move;

  review.outcome_after = ImmediateOutcome(after, opponent);
  if (!review.outcome_after && kept) review.outcome_after = Outcome{mover, kept->winner_stones - 1, OutcomeBy::kProof};
  if (!review.outcome_after && opponent_win && !review.forced_block) review.outcome_after = opponent_win->AsOutcome();
  review.move_outcome = CountedFromBefore(review.outcome_after, mover);
  if (five) {
    review.move_score = 5;
  } else if (engine.available && engine.decision.searched) {
    for (const CandidateScore& candidate : engine.decision.candidates) {
      if (candidate.square != review.square) continue;
      review.move_score = AsEvaluation(candidate.score);
      review.move_score_exact = candidate.exact;
    }
  }

  const ThreatFacts mover_facts = FindThreats(before, mover);
  const ThreatFacts opponent_facts = FindThreats(before, opponent);
  const bool made_four = std::any_of(words.made.begin(), words.made.end(),
                                     [](const Shape& shape) { return shape.kind != ShapeKind::kOpenThree; });
  std::vector<ProtocolSquare> threats;
  const int64_t nodes = prover.QuestionNodes();
  if (!mover_facts.five_squares.empty() && !five) {
    review.verdict = Verdict::kFiveMissed;
    review.note = ColourName(mover) + " could complete five at " + SquareNames(mover_facts.five_squares);
    review.claim = Claim::kProven;
  } else if (!opponent_facts.five_squares.empty() && !five && !Contains(opponent_facts.five_squares, review.square)) {
    review.verdict = Verdict::kFourNotBlocked;
    review.note = OwnedShapeWords(opponent_facts.fours.front()) + " was not blocked";
    review.claim = Claim::kProven;
  } else if (mover_win && !five && !kept) {
    review.verdict = Verdict::kWinMissed;
    review.note = ColourName(mover) + " had a win by force in " + std::to_string(mover_win->winner_stones) + ": " +
                  ProvenLineText(mover_win->line) + "; " + SquareName(review.square) + " keeps no proven win";
    review.line = mover_win->line;
    review.claim = Claim::kProven;
  } else if (review.no_defence_found || !opponent_win) {
    // A position where no defence was found blames no move, and a shape left open is no mistake until the
    // loss is proven.
  } else if (opponent_facts.fours.empty() && !opponent_facts.open_threes.empty() && !made_four &&
             words.open_threes_blocked.empty()) {
    review.verdict = Verdict::kOpenThreeNotBlocked;
    review.note = OwnedShapeWords(opponent_facts.open_threes.front()) + " was not blocked; " + opponent_words;
    review.claim = Claim::kProven;
  } else if (const std::optional<Prevention> prevention = AllowsDoubleThreat(after, mover, &threats) && !threats.empty()
                                                              ? PreventingMove(before, mover, review.square, prover)
                                                              : std::nullopt) {
    review.verdict = Verdict::kDoubleThreatAllowed;
    const std::string stopped = prevention->ran_out ? SavingWords(prevention->square, opponent, true, nodes)
                                                    : SquareName(prevention->square) + " would have stopped it";
    review.note = ColourName(opponent) + " can answer with " + DoubleThreatWords(after, opponent, threats.front()) +
                  "; " + stopped + "; " + opponent_words;
    review.saving_move = prevention->square;
    review.saving_claim = prevention->ran_out ? Claim::kWithinBudget : Claim::kSearchedToEnd;
    review.claim = review.saving_claim;
  } else if (defence.saving_move) {
    review.verdict = Verdict::kLossAllowed;
    review.note = opponent_words + "; " + SavingWords(*defence.saving_move, opponent, defence.saving_ran_out, nodes);
    review.claim = review.saving_claim;
  }
  if (opponent_win && review.line.empty()) review.line = opponent_win->line;
  if (kept) review.line = kept->line;
  if (!review.claim && !review.line.empty()) review.claim = Claim::kProven;
  const std::string lost_note =
      review.no_defence_found ? NoDefenceWords(review.already_lost, review.defences_tried) + ": " + opponent_words : "";
  if (IsMistake(review.verdict)) {
    if (!lost_note.empty()) review.note += "; " + lost_note;
    return review;
  }

  const bool among_best = engine.available && engine.decision.searched && Contains(engine.decision.best, review.square);
  // The rules that decide without a search take any square that does their job: a five, or a square
  // where the opponent would complete five.
  const bool same_block = engine.available && engine.decision.rule == DecisionRule::kBlockFour &&
                          Contains(opponent_facts.five_squares, review.square);
  if (engine.available && (review.square == engine.move || among_best || five || same_block)) {
    review.verdict = Verdict::kEngineAgrees;
    review.note = review.square == engine.move ? "the engine's move"
                  : five                       ? "wins"
                  : same_block                 ? "blocks as the engine does"
                                               : "among the engine's best";
    if (kept && !five) review.note += "; keeps the win: " + ProvenWinText(*kept);
    if (!lost_note.empty()) review.note += "; " + lost_note;
    return review;
  }
  review.verdict = Verdict::kEngineDiffers;
  if (engine.available) {
    review.note = "the engine plays " + SquareName(engine.move);
    if (review.engine_score) {
      review.note += " (evaluations: " + SquareName(engine.move) + " " + EvaluationText(*review.engine_score, true);
      if (review.move_score)
        review.note += ", this move " + EvaluationText(*review.move_score, review.move_score_exact);
      review.note += ")";
    }
  }
  if (kept) review.note += std::string(review.note.empty() ? "" : "; ") + "keeps the win: " + ProvenWinText(*kept);
  if (!lost_note.empty()) review.note += std::string(review.note.empty() ? "" : "; ") + lost_note;
  return review;
}

}  // namespace quintet
