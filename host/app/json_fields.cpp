#include "json_fields.h"

#include <fstream>
#include <sstream>

Json readJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    throw InputError(path + ": not valid JSON: " + e.what());
  }
}

std::string JsonObject::fieldName(const std::string& key) const {
  return where.empty() ? key : where + "." + key;
}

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
  if (!v.is_number_integer()) fail(key, "must be a whole number");
  int64_t n;
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) fail(key, "out of range");
    n = static_cast<int64_t>(u);
  } else {
    n = v.get<int64_t>();
  }
  if (n < lo || n > hi)
    fail(key, "out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  return n;
}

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
  const Json& list = array(key);
  const std::string name = fieldName(key) + "[" + std::to_string(index) + "]";
  if (!list.at(index).is_object()) throw InputError(file + ": " + name + ": must be an object");
  return JsonObject{list.at(index), file, name};
}
