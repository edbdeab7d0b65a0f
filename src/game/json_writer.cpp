/*
 * Builds JSON text in a single string. Before each value or key, Separate inserts a comma when one
 * is needed. It uses a stack of per-container flags plus an after-key flag. Begin and End calls
 * must pair up, because End pops the stack without checking it.
 */
#include "game/json_writer.h"

#include "game/shown_text.h"

namespace quintet {
namespace {

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    // A length of 0 marks a byte that does not start a well-formed UTF-8 character.
    const size_t length = Utf8CharacterLength(text);
    if (length == 0) {
      out += "\\ufffd";
      // Only the one bad byte is dropped, so any well-formed characters after it are still kept.
      text.remove_prefix(1);
      continue;
    }
    if (length > 1) {
      // A multi-byte character never needs escaping, so it is copied unchanged.
      out.append(text.substr(0, length));
    } else if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
    text.remove_prefix(length);
  }
  out.push_back('"');
}

}  // namespace

// Right after a key, the value must not get a comma. At the top level, where the stack is empty,
// no comma is ever written.
void JsonWriter::Separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_member_.empty()) return;
  if (has_member_.back()) out_.push_back(',');
  has_member_.back() = true;
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_.push_back('{');
  // The new container starts empty, so its first member gets no comma.
  has_member_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  // No Separate call here, because a closing brace never takes a comma.
  out_.push_back('}');
  has_member_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_.push_back('[');
  has_member_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_.push_back(']');
  has_member_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  Separate();
  AppendString(out_, name);
  out_.push_back(':');
  // The key has already marked its container as non-empty. For example, BeginObject, Key a, Number
  // 1, Key b writes {"a":1,"b": with no comma after the colon.
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Separate();
  AppendString(out_, text);
  return *this;
}

JsonWriter& JsonWriter::Number(int64_t value) {
  Separate();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::NumberOrNull(std::optional<int64_t> value) { return value ? Number(*value) : Null(); }

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  return *this;
}

// Writes a standalone string with no separator state, using the same escaping as the writer.
std::string JsonString(std::string_view text) {
  std::string out;
  AppendString(out, text);
  return out;
}

}  // namespace quintet
