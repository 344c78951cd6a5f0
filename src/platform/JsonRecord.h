// JSON records: plain structs to JSON text and back, members in declaration order.
//
// Declare a record's members once, inside the struct:
//
//   struct CellTiming {
//     int partnerId = 0;
//     Region region = Region::None;   // enums travel as their integer value
//     VELMORA_JSON_RECORD(CellTiming, partnerId, region)
//   };
//
// or, for a type you cannot edit, VELMORA_JSON_RECORD_NON_INTRUSIVE(Type, members...)
// at namespace scope next to it. Reading fills members missing from the text with
// the record's defaults; a member of the wrong type fails the whole read.
//
// The installed JSON library's own NLOHMANN_DEFINE_TYPE_* macros bind only to its
// sorted-key json type, which would write members alphabetically; these bind to
// Json (ordered_json) and reuse the library's member-list expansion.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora::Platform {

using Json = nlohmann::ordered_json;

// Compact JSON text of `value`. Never throws: invalid UTF-8 in strings is written
// as U+FFFD.
template <class T>
std::string ToJsonText(const T& value) {
  return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Parses `text` into `out`. Returns false, leaving `out` untouched, when the text
// is not JSON or does not have the record's shape. Never throws.
template <class T>
bool FromJsonText(std::string_view text, T& out) {
  Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return false;
  try {
    T parsed = json.template get<T>();
    out = std::move(parsed);
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace Velmora::Platform

// The two conversions, declared `friend` inside the record or `inline` beside it.
// clang-format off
#define VELMORA_JSON_RECORD_CONVERSIONS(declared, Type, ...)                                       \
  declared void to_json(::Velmora::Platform::Json& nlohmann_json_j, const Type& nlohmann_json_t) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                       \
  }                                                                                                \
  declared void from_json(const ::Velmora::Platform::Json& nlohmann_json_j,                        \
                          Type& nlohmann_json_t) {                                                 \
    const Type nlohmann_json_default_obj{};                                                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))        \
  }
// clang-format on

#define VELMORA_JSON_RECORD(Type, ...) VELMORA_JSON_RECORD_CONVERSIONS(friend, Type, __VA_ARGS__)
#define VELMORA_JSON_RECORD_NON_INTRUSIVE(Type, ...) \
  VELMORA_JSON_RECORD_CONVERSIONS(inline, Type, __VA_ARGS__)
