/*
 * Tests WriteDecision, which writes a DecisionRecord into a JsonWriter as one object with its keys
 * in a fixed order. The order is rule, move, outcome, the two ratings, the recommended square and
 * its source, then the search fields. Squares are written as x, y and their board name. Fields
 * left at their defaults come out as null, false, 0 or empty arrays. Each case compares the whole
 * text, so key order and number formats count.
 */
#include "web/decision_json.h"

#include <gtest/gtest.h>

#include <string>

namespace quintet {
namespace {

std::string DecisionText(const DecisionRecord& decision) {
  JsonWriter json;
  WriteDecision(json, decision);
  return json.Text();
}

TEST(DecisionJson, EachRuleAsThePageReadsIt) {
  struct RuleCase {
    const char* name;
    DecisionRecord decision;
    std::string json;
  };
  // Only rule and move are set, so every other key shows its default, as in unsearched_tail.
  DecisionRecord opening;
  opening.rule = DecisionRule::kOpening;
  opening.move = {10, 10};

  DecisionRecord own_five;
  own_five.rule = DecisionRule::kOwnFive;
  // (4,5) is written as e15: column e for x 4 and row 20 − 5.
  own_five.move = {4, 5};
  own_five.own_severity = 11;
  own_five.opponent_severity = 9;
  // In these records an outcome won by BLACK is written as winner own, and one won by WHITE, as in
  // block_four, as opponent.
  own_five.outcome = Outcome{BLACK, 1, OutcomeBy::kFive};

  DecisionRecord block_four = own_five;
  block_four.rule = DecisionRule::kBlockFour;
  block_four.own_severity = 4;
  block_four.opponent_severity = 11;
  block_four.outcome = Outcome{WHITE, 1, OutcomeBy::kFive};  // the opponent's open four: blocking one end is not enough

  // A quiet position: the threat rules' square from the engine's own runs, kept because it is among the
  // best; one root is only a bound.
  DecisionRecord threat_square;
  threat_square.rule = DecisionRule::kThreatSquare;
  threat_square.move = {9, 8};
  threat_square.own_severity = 4;
  threat_square.opponent_severity = 3;
  threat_square.recommended = {9, 8};
  // recommended_list chooses recommendedFrom: 1 gives own, 2 opponent and 0 centre, as the two
  // threat-square cases and the search case show.
  threat_square.recommended_list = 1;
  threat_square.searched = true;
  threat_square.candidates = {{{9, 8}, 2, true, Outcome{BLACK, 2, OutcomeBy::kFive}}, {{10, 10}, -1, false, {}}};
  threat_square.best = {{9, 8}};
  // line is written as board names alone, so {10, 9} becomes k11 and {8, 7} becomes i13.
  threat_square.line = {{9, 8}, {10, 9}, {8, 7}};
  threat_square.depth = 7;
  threat_square.nodes = 345;
  threat_square.milliseconds = 12;

  // The same square, taken from the opponent's runs.
  DecisionRecord threat_square_opponent = threat_square;
  threat_square_opponent.own_severity = 3;
  threat_square_opponent.opponent_severity = 4;
  threat_square_opponent.recommended_list = 2;

  // The search chose another square than the one nearest the centre, and ran out of time.
  DecisionRecord search;
  search.rule = DecisionRule::kSearch;
  search.move = {0, 19};
  search.recommended = {9, 9};
  search.recommended_list = 0;
  search.searched = true;
  // The candidate scored −131 is written with score null, while the −1 in threat_square is written
  // as −1. Candidates without an outcome show outcome null.
  search.candidates = {{{9, 9}, -131, false, {}}, {{0, 19}, 5, true, {}}};
  search.best = {{0, 19}};
  search.line = {{0, 19}};  // a search that ran out of time at its root
  search.depth = 7;
  // 9000000000 is beyond the 32-bit range, and the expected text has it in full, so nodes reaches
  // the JSON without being cut.
  search.nodes = 9000000000;
  search.milliseconds = 700;
  search.time_ran_out = true;

  // The tail shared by every record that never sets searched: empty candidate, best and line
  // arrays, zero counts and timeRanOut false.
  const std::string unsearched_tail =
      R"("searched":false,"candidates":[],"best":[],"line":[],"depth":0,"nodes":0,"milliseconds":0,"timeRanOut":false})";
  const std::string threat_square_tail =
      R"("searched":true,"candidates":[{"x":9,"y":8,"name":"j12","score":2,"exact":true,)"
      R"("outcome":{"winner":"own","moves":2,"by":"five"}},)"
      R"({"x":10,"y":10,"name":"k10","score":-1,"exact":false,"outcome":null}],)"
      R"("best":[{"x":9,"y":8,"name":"j12"}],"line":["j12","k11","i13"],"depth":7,"nodes":345,"milliseconds":12,"timeRanOut":false})";
  const RuleCase cases[] = {
      {"opening", opening,
       R"({"rule":"opening","move":{"x":10,"y":10,"name":"k10"},"outcome":null,"ownRating":0,"opponentRating":0,)"
       R"("recommended":null,"recommendedFrom":null,)" +
           unsearched_tail},
      {"own five", own_five,
       R"({"rule":"own-five","move":{"x":4,"y":5,"name":"e15"},)"
       R"("outcome":{"winner":"own","moves":1,"by":"five"},"ownRating":11,"opponentRating":9,)"
       R"("recommended":null,"recommendedFrom":null,)" +
           unsearched_tail},
      {"block four", block_four,
       R"({"rule":"block-four","move":{"x":4,"y":5,"name":"e15"},)"
       R"("outcome":{"winner":"opponent","moves":1,"by":"five"},"ownRating":4,"opponentRating":11,)"
       R"("recommended":null,"recommendedFrom":null,)" +
           unsearched_tail},
      {"threat square", threat_square,
       R"({"rule":"threat-square","move":{"x":9,"y":8,"name":"j12"},"outcome":null,"ownRating":4,"opponentRating":3,)"
       R"("recommended":{"x":9,"y":8,"name":"j12"},"recommendedFrom":"own",)" +
           threat_square_tail},
      {"threat square from the opponent's runs", threat_square_opponent,
       R"({"rule":"threat-square","move":{"x":9,"y":8,"name":"j12"},"outcome":null,"ownRating":3,"opponentRating":4,)"
       R"("recommended":{"x":9,"y":8,"name":"j12"},"recommendedFrom":"opponent",)" +
           threat_square_tail},
      {"search", search,
       R"({"rule":"search","move":{"x":0,"y":19,"name":"a1"},"outcome":null,"ownRating":0,"opponentRating":0,)"
       R"("recommended":{"x":9,"y":9,"name":"j11"},"recommendedFrom":"centre","searched":true,)"
       R"("candidates":[{"x":9,"y":9,"name":"j11","score":null,"exact":false,"outcome":null},)"
       R"({"x":0,"y":19,"name":"a1","score":5,"exact":true,"outcome":null}],)"
       R"("best":[{"x":0,"y":19,"name":"a1"}],"line":["a1"],"depth":7,"nodes":9000000000,"milliseconds":700,"timeRanOut":true})"},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(DecisionText(c.decision), c.json) << c.name;
}

}  // namespace
}  // namespace quintet
