/*
 * Picks one square from a threat list and writes its coordinates to x and y. When the mode asks
 * for a mark, the entries that carry it are narrowed to those with the highest neighbours count,
 * and gap squares are preferred among them. A random draw settles ties. With no marked entries,
 * plain mode takes the list's last gap square, and any other case draws from the whole list.
 */
#include "decision/threat_square_picker.h"

#include <cstddef>

namespace quintet {
namespace {

// PICK_PLAIN matches no entry, so in plain mode nothing is marked and the picker goes to its
// fallbacks.
bool CarriesMark(const ThreatSquare& entry, int32_t mode) {
  if (mode == PICK_REPEATED) return entry.repeated != 0;
  if (mode == PICK_CONTESTED) return entry.contested != 0;
  return false;
}

}  // namespace

void PickThreatSquare(const ThreatList& list, int32_t mode, RandomSource& random, int32_t& x, int32_t& y) {
  if (list.empty()) return;

  ThreatList marked;
  int32_t best = 0;
  bool list_has_gap = false;
  for (const ThreatSquare& entry : list) {
    if (entry.kind == GAP_SQUARE) list_has_gap = true;
    if (!CarriesMark(entry, mode)) continue;
    marked.push_back(entry);
    // best starts at 0, so it only rises when a marked entry has more than zero neighbours.
    if (entry.neighbours > best) best = entry.neighbours;
  }

  ThreatList best_pool;
  bool best_has_gap = false;
  for (const ThreatSquare& entry : marked) {
    if (entry.neighbours != best) continue;
    best_pool.push_back(entry);
    // For example, marked entries A (2, plain), B (3, gap) and C (3, plain) give best 3, best_pool
    // {B, C}, and best_has_gap true, so B is chosen.
    if (entry.kind == GAP_SQUARE) best_has_gap = true;
  }

  ThreatSquare chosen;
  if (best_has_gap) {
    ThreatList gap_pool;
    for (const ThreatSquare& entry : best_pool) {
      if (entry.kind == GAP_SQUARE) gap_pool.push_back(entry);
    }
    // gap_pool holds at least one entry here, because best_has_gap was set only when a gap entry
    // went into best_pool.
    chosen = gap_pool[DrawIndex(random, gap_pool.size())];
  } else if (!best_pool.empty()) {
    chosen = best_pool[DrawIndex(random, best_pool.size())];
  } else if (mode == PICK_PLAIN && list_has_gap) {
    // The loop does not stop at the first match, so the last gap square in the list is the one
    // chosen.
    for (const ThreatSquare& entry : list) {
      if (entry.kind == GAP_SQUARE) chosen = entry;
    }
  } else {
    // This is reached when a mark was asked for but nothing carries it, or in plain mode when the
    // list has no gap square.
    chosen = list[DrawIndex(random, list.size())];
  }
  x = chosen.x;
  y = chosen.y;
}

}  // namespace quintet
