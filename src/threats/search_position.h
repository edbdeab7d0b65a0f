#pragma once

// The search's incremental position: the board with its threat measurements kept in step.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "threats/threat_recorder.h"

namespace quintet {

/// A search worker's position: its own board plus the threat measurements kept up to date as stones are
/// placed and taken back, so that a colour's severity and threat list need no scan of the board.
///
/// For every stone of the play area and every direction the position holds what MeasureRun gives for
/// the run that starts there (value, kind and count of a scoring run), and per colour how many scoring
/// runs have each value. Place and TakeBack re-measure only the stones whose run can read the square:
/// on each of the four lines through it, the stones up to four cells before it and the one after it.
/// Severity and ListThreats give exactly what ThreatScan returns and lists on board(), entries in the
/// same order. Nothing else may write the board while the position is in use: whatever more is derived
/// from the stones (a position key, say) belongs in Place and TakeBack, which every change of a cell
/// passes through; TryLeaf leaves the position as it found it.
class SearchPosition {
 public:
  /// Copies the board and measures every stone of the play area on it.
  explicit SearchPosition(const Board& board);
  /// The same position with its own copy of every measurement (far cheaper than measuring the board),
  /// but without other's history: the copy takes back only the stones placed on it.
  SearchPosition(const SearchPosition& other);
  SearchPosition& operator=(const SearchPosition&) = delete;

  /// The current position: the board given at construction with the placed stones on it.
  const Board& board() const { return board_; }

  /// Puts a stone of the colour (BLACK or WHITE) on the empty play-area square (x, y) and re-measures
  /// the stones whose runs read that square.
  void Place(int32_t x, int32_t y, int32_t colour);

  /// Takes back the last stone placed and not yet taken back; everything is again as before that Place.
  void TakeBack();

  /// The colour's severity as ThreatScan returns it: its best run's value, 0 or 3 to 11.
  int32_t Severity(int32_t colour) const {
    const uint32_t present = counts_.present[colour == WHITE ? 1 : 0];
    return present == 0 ? 0 : static_cast<int32_t>(std::bit_width(present)) - 1;
  }

  /// How many of the colour's scoring runs have the value (0 for a value outside 0 to 11).
  int32_t RunCount(int32_t colour, int32_t value) const {
    if (value < 0 || value >= kValues) return 0;
    return counts_.values[colour == WHITE ? 1 : 0][static_cast<size_t>(value)];
  }

  /// Fills the list (cleared first) with the squares ThreatScan lists for the colour and offset: the
  /// runs whose value is the severity or the severity plus offset, stones by x then y, directions 0 to 3.
  void ListThreats(int32_t colour, int32_t offset, ThreatList& list) const;

  /// Room for every square one listing can give: up to three for each run of the board.
  static constexpr size_t kMostListedCells = 3 * 4 * static_cast<size_t>(kGridSize * kGridSize);

  /// The squares of ListThreats as cell numbers (x * kGridSize + y), written from cells on, without
  /// their kinds; returns how many. cells needs room for kMostListedCells.
  size_t ListThreatCells(int32_t colour, int32_t offset, uint16_t* cells) const;

  /// ListThreatCells for BLACK and then WHITE with the same offset, in one call; returns the two counts.
  std::array<size_t, 2> ListThreatCellsOfBoth(int32_t offset, uint16_t* black_cells, uint16_t* white_cells) const;

  /// Zobrist key of the stones on the board (ZobristKeys), kept up to date by Place and TakeBack.
  uint64_t key() const { return key_; }

  /// True when the stone at (x, y) stands in a run of five or more stones of its colour (MakesFive for
  /// the colour just placed there).
  bool MakesFive(int32_t x, int32_t y) const {
    // The last stone placed knows already: Place read the five flags of the runs through its square.
    if (!moves_.empty() && moves_.back().cell == x * kGridSize + y) return moves_.back().five;
    return FiveOnLines(x, y);
  }

  /// What a leaf of the search needs, without keeping the move: tries the colour's stone on the empty
  /// play-area square (x, y) and takes it back. Returns true when the stone makes five; otherwise false,
  /// with both colours' severities after the move in black_severity and white_severity.
  bool TryLeaf(int32_t x, int32_t y, int32_t colour, int32_t& black_severity, int32_t& white_severity);

 private:
  static constexpr int32_t kCells = kGridSize * kGridSize;
  static constexpr int32_t kLines = 2 * kGridSize - 1;  // the diagonal directions have 53 lines
  static constexpr int32_t kValues = 12;                // run values 0 to 11

  // A bit for each run: cell number times four plus direction, up to the last play cell's runs.
  static constexpr int32_t kSlotWords = ((kPlayLast * kGridSize + kPlayLast) * 4 + 3) / 64 + 1;
  using SlotBits = std::array<uint64_t, kSlotWords>;
  static_assert(kSlotWords <= 64, "one bit a word in value_words_");

  /// One changed measurement, kept so that TakeBack can restore it.
  struct RunChange {
    int16_t cell;
    uint8_t direction;
    uint16_t before;
  };

  /// One changed word of value_runs_ or value_words_, kept so that TakeBack can restore it.
  struct WordChange {
    uint64_t* word;
    uint64_t before;
  };

  /// Per colour (0 BLACK, 1 WHITE) how many scoring runs have each value, and a bit per value present.
  struct RunCounts {
    std::array<std::array<uint16_t, kValues>, 2> values{};
    std::array<uint32_t, 2> present{};
  };

  /// One placed stone: its cell (empty before it), where its changes start, whether it made five, and
  /// the run counts before it (TakeBack restores them whole instead of counting back).
  struct Move {
    int32_t cell;
    uint32_t first_change;
    uint32_t first_word_change;
    bool five;
    uint64_t code_change;  // the stone's code, which its cell's code in the line words was flipped by
    uint64_t key_before;
    RunCounts counts_before;
  };

  /// Where Place writes the next entries for TakeBack.
  struct ChangeEnds {
    RunChange* runs;
    WordChange* words;
  };

  /// MakesFive from the line words.
  bool FiveOnLines(int32_t x, int32_t y) const;
  /// Calls measured(stone cell, direction, run, places from the cell to the stone) for the stones whose
  /// run in the direction reads the cell (all but those that start no run before and after the change),
  /// with its run and five flag as the line words give them once the cell's code is flipped by
  /// code_change; with kKeep the flipped line word is kept.
  template <int32_t kDirection, bool kKeep, typename Measured>
  void MeasureAround(int32_t cell, uint64_t code_change, Measured&& measured);
  /// Calls listed(cell, kind) for each square the listing of the colour and offset gives, in order.
  template <typename Listed>
  void ForEachListed(int32_t colour, int32_t offset, Listed&& listed) const;
  /// As ForEachListed for the runs of the colour whose value is value or other_value, found by walking
  /// the colour's stones: for values without run bits.
  template <typename Listed>
  void ForEachListedByStones(int32_t colour, int32_t value, int32_t other_value, Listed&& listed) const;
  template <typename Listed>
  [[gnu::always_inline]] inline void ListRun(int32_t cell, int32_t direction, uint16_t run, Listed&& listed) const;
  // Inlined: they run for every changed measurement. Each word of value_runs_ and value_words_ that
  // changes is kept at kept (by Count only with kKept) before it changes.
  [[gnu::always_inline]] inline void Store(int32_t cell, int32_t direction, uint16_t run, ChangeEnds& ends);
  template <bool kKept>
  [[gnu::always_inline]] inline void Count(int32_t cell, int32_t direction, uint16_t run, WordChange*& kept);
  [[gnu::always_inline]] inline void Uncount(int32_t cell, int32_t direction, uint16_t run, WordChange*& kept);
  // At most six stones a direction change their run, and each change keeps up to four words.
  static constexpr size_t kMostChanges = 4 * (4 + 2);
  /// Makes room for the most changes one Place can keep.
  void ReserveChanges() {
    if (changes_.data() + changes_.size() - change_end_ < static_cast<ptrdiff_t>(kMostChanges) ||
        word_changes_.data() + word_changes_.size() - word_change_end_ < static_cast<ptrdiff_t>(4 * kMostChanges)) {
      GrowChanges();
    }
  }
  void GrowChanges();

  Board board_;
  uint64_t key_ = 0;
  // Each line of each direction as one word, two bits a cell: 0 empty, 1 BLACK, 2 WHITE, 3 border.
  std::array<std::array<uint64_t, kLines>, 4> lines_{};
  // The packed measurement of the run from each cell in each direction (a cell's four side by side, so
  // that one word holds them): 0 for a run that does not score.
  alignas(8) std::array<std::array<uint16_t, 4>, kCells> runs_{};
  RunCounts counts_;
  // Per colour and value, the runs that have it: listing reads them in the scan's order. Only for values
  // from kFirstMarkedValue up: the runs of lone stones and of twos blocked at one end are the most
  // common ones and change most often, and a listing rarely wants them (ForEachListedByStones).
  static constexpr int32_t kFirstMarkedValue = 5;
  std::array<std::array<SlotBits, kValues>, 2> value_runs_{};
  std::array<std::array<uint64_t, kValues>, 2> value_words_{};  // bit w set when word w above is not 0
  std::vector<Move> moves_;
  // What TakeBack restores, each up to its end pointer: Place makes room for all of its entries at once
  // and then writes them without a check each (through pointers, which the words written cannot alias).
  std::vector<RunChange> changes_;
  RunChange* change_end_ = nullptr;
  std::vector<WordChange> word_changes_;
  WordChange* word_change_end_ = nullptr;
};

}  // namespace quintet
