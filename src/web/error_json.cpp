/*
 * The refusal object is built with JsonWriter, so the error goes out as a JSON string.
 */
#include "web/error_json.h"

#include "game/json_writer.h"

namespace quintet {

std::string ErrorJson(std::string_view error) {
  JsonWriter json;
  json.BeginObject().Key("ok").Bool(false).Key("error").String(error).EndObject();
  return json.Text();
}

}  // namespace quintet
