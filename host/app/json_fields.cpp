/*
 * Turns a file into a JSON tree and then hands out its values with checks of type and range,
 * throwing InputError at the first problem. While parsing, a callback keeps track of the open
 * objects and lists, so that an exception from the parser can be tied to a field. Afterwards
 * JsonObject views walk the tree: object and element return narrower views whose dotted name grows
 * with each step, and the getters put that name in their errors. A view only refers to its part of
 * the tree, so the parsed Json must outlive it.
 */
#include "json_fields.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Follows the parser through the document so that an error in a value can name
// the field it belongs to ("layers[1].keyframes[0].x").
struct FieldTrail {
  // One object or list that is still open. An object's key stays set until the next key arrives,
  // so it names the value being read.
  struct Level {
    bool list = false;
    std::string key;
    size_t items = 0;  // values finished so far in a list
  };
  std::vector<Level> levels;

  void valueStarts() {
    if (!levels.empty() && levels.back().list) ++levels.back().items;
  }
  bool event(Json::parse_event_t e, const Json& parsed) {
    using E = Json::parse_event_t;
    switch (e) {
      // The new value is counted before its own level is pushed, because the count belongs to the
      // list around it.
      case E::object_start: valueStarts(); levels.push_back({}); break;
      case E::array_start: valueStarts(); levels.push_back({true}); break;
      case E::key: levels.back().key = parsed.get<std::string>(); break;
      case E::object_end:
      case E::array_end: levels.pop_back(); break;
      case E::value: valueStarts(); break;
    }
    // True tells the parser to keep the value; false would drop it from the result.
    return true;
  }
  // The field whose value the parser is reading: a list that holds an open object
  // or list has counted it already; a number being read is not counted yet.
  std::string name() const {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
      const Level& l = levels[i];
      // In {"layers": [{}, {"x": 1e999}]} the second object has raised items to 2 and is still
      // open, so the index is 2 - 1 and the name "layers[1].x". In [5, 6, 1e999] the list is the
      // innermost level with 2 finished values, which gives "[2]".
      if (l.list) out += "[" + std::to_string(i + 1 < levels.size() ? l.items - 1 : l.items) + "]";
      else if (!l.key.empty()) out += (out.empty() ? "" : ".") + l.key;
    }
    return out.empty() ? "(top)" : out;
  }
};

// The parser's position, without its own wording around it.
std::string parseProblem(const Json::parse_error& e) {
  const std::string text = e.what();
  // The search starts at the words "parse error" to get past the library's bracketed prefix; the
  // reason follows the first colon after the position.
  const size_t reason = text.find(": ", text.find("parse error"));
  return "at byte " + std::to_string(e.byte) +
         (reason == std::string::npos ? "" : ": " + text.substr(reason + 2));
}

}  // namespace

Json readJsonFile(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // If the size cannot be read, as for a missing file, this check is passed over and opening the
  // file reports the problem.
  if (!ec && size > kJsonFileLimit)
    throw InputError(path + ": " + std::to_string(size) + " bytes, larger than the " +
                     std::to_string(kJsonFileLimit >> 20) + " MiB a project or composition may have");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  FieldTrail trail;
  try {
    return Json::parse(text.str(), [&trail](int, Json::parse_event_t e, Json& parsed) {
      return trail.event(e, parsed);
    });
  } catch (const Json::parse_error& e) {
    throw InputError(path + ": not valid JSON " + parseProblem(e));
  } catch (const Json::out_of_range&) {
    throw InputError(path + ": " + trail.name() + ": the number is too large (beyond 1.8e308)");
  } catch (const Json::exception&) {
    throw InputError(path + ": " + trail.name() + ": cannot be read as JSON");
  }
}

std::string JsonObject::fieldName(const std::string& key) const {
  return where.empty() ? key : where + "." + key;
}

// An empty key puts the blame on the object itself, shown as "(top)" at the root of the file.
void JsonObject::fail(const std::string& key, const std::string& problem) const {
  throw InputError(file + ": " + (key.empty() ? (where.empty() ? "(top)" : where) : fieldName(key)) +
                   ": " + problem);
}

void JsonObject::onlyKnown(std::initializer_list<const char*> known) const {
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    if (!found) fail(it.key(), "unknown field");
  }
}

int64_t JsonObject::integer(const std::string& key, int64_t lo, int64_t hi) const {
  if (!has(key)) fail(key, "missing");
  const Json& v = json.at(key);
  // A number written as 25.0 is stored as floating point and is refused here, as is a whole number
  // too long for 64 bits.
  if (!v.is_number_integer()) fail(key, "must be a whole number");
  int64_t n;
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    // Tested before the cast, which would turn 2^63 into a negative number that might then pass a
    // range with a negative lower end.
    if (u > static_cast<uint64_t>(INT64_MAX)) fail(key, "out of range");
    n = static_cast<int64_t>(u);
  } else {
    n = v.get<int64_t>();
  }
  if (n < lo || n > hi)
    fail(key, "out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  return n;
}

// The fallback stands in for an absent key only: a null or a wrong type still fails. The fallback
// itself is not held to lo and hi.
int64_t JsonObject::integer(const std::string& key, int64_t lo, int64_t hi, int64_t fallback) const {
  return has(key) ? integer(key, lo, hi) : fallback;
}

std::string JsonObject::string(const std::string& key) const {
  if (!has(key)) fail(key, "missing");
  if (!json.at(key).is_string()) fail(key, "must be a text");
  return json.at(key).get<std::string>();
}

std::string JsonObject::string(const std::string& key, const std::string& fallback) const {
  return has(key) ? string(key) : fallback;
}

bool JsonObject::boolean(const std::string& key, bool fallback) const {
  if (!has(key)) return fallback;
  if (!json.at(key).is_boolean()) fail(key, "must be true or false");
  return json.at(key).get<bool>();
}

JsonObject JsonObject::object(const std::string& key) const {
  if (!has(key)) fail(key, "missing");
  if (!json.at(key).is_object()) fail(key, "must be an object");
  return JsonObject{json.at(key), file, fieldName(key)};
}

const Json& JsonObject::array(const std::string& key) const {
  if (!has(key)) fail(key, "missing");
  if (!json.at(key).is_array()) fail(key, "must be a list");
  return json.at(key);
}

JsonObject JsonObject::element(const std::string& key, size_t index) const {
  // array reports a missing key or a value that is not a list. The index must be below the list's
  // size, since at throws the library's own exception beyond it, not InputError.
  const Json& list = array(key);
  const std::string name = fieldName(key) + "[" + std::to_string(index) + "]";
  if (!list.at(index).is_object()) throw InputError(file + ": " + name + ": must be an object");
  return JsonObject{list.at(index), file, name};
}
