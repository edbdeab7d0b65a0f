/*
 * Reads a file of games and chooses the reader by looking at the text. SGF goes to ReadSgf. Any
 * other text is read as a single .psq record and wrapped as a list of one game.
 */
#include "game/game_file.h"

#include <cctype>
#include <utility>

#include "game/sgf_record.h"

namespace quintet {
namespace {

constexpr std::string_view kSgfExtension = ".sgf";
// What some editors write before the first character of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsAsSgf(std::string_view text) {
  // Text that is empty or all blanks has no first character, so it counts as not SGF.
  const size_t first = text.find_first_not_of(" \t\r\n\v\f");
  return first != std::string_view::npos && text[first] == '(';
}

// Compares the end of the name without regard to case, so "Match.SGF" matches.
bool NamedAsSgf(std::string_view file_name) {
  if (file_name.size() < kSgfExtension.size()) return false;
  const std::string_view end = file_name.substr(file_name.size() - kSgfExtension.size());
  for (size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(end[i])) != kSgfExtension[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<FileGame>> ReadGames(std::string_view text, std::string_view file_name, std::string& error) {
  // The mark is removed before sniffing, so an SGF file saved with a BOM still starts with '('.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // A file named .sgf is read as SGF even when its text does not start with '('. Its error then
  // comes from the SGF reader.
  if (StartsAsSgf(text) || NamedAsSgf(file_name)) return ReadSgf(text, error);
  std::optional<GameRecord> record = ReadPsq(text, error);
  if (!record) return std::nullopt;
  std::vector<FileGame> games(1);
  games.front().record = std::move(*record);
  return games;
}

}  // namespace quintet
