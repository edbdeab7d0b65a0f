#pragma once

// The JSON writer every face uses, and the outcome object it writes beside scores.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/outcome.h"

namespace quintet {

/// Writes JSON text as it goes: values, objects and arrays, with the commas and escapes they need. Every
/// string is written as valid UTF-8: a byte that does not belong to a well-formed character becomes
/// U+FFFD, and control characters are escaped.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  /// The next member's name, inside an object.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(int64_t value);
  /// The number, or null when there is none.
  JsonWriter& NumberOrNull(std::optional<int64_t> value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  /// The text written so far.
  const std::string& Text() const { return out_; }

 private:
  /// Writes the comma before a value or a key that follows another in the same object or array.
  void Separate();

  std::string out_;
  std::vector<bool> has_member_;  // per open object or array: whether something stands in it already
  bool after_key_ = false;
};

/// The text as a JSON string, quotes included (see JsonWriter for what it does to bad bytes).
std::string JsonString(std::string_view text);

/// An outcome as {"winner": name, "moves": N, "by": "five" | "proof"}, or null; winner_name(colour) names
/// the winner as the reader knows its sides.
template <typename WinnerName>
void WriteOutcome(JsonWriter& json, const std::optional<Outcome>& outcome, WinnerName&& winner_name) {
  if (!outcome) {
    json.Null();
    return;
  }
  json.BeginObject().Key("winner").String(winner_name(outcome->winner));
  json.Key("moves").Number(outcome->moves).Key("by").String(OutcomeByName(outcome->by)).EndObject();
}

}  // namespace quintet
