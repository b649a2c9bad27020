// Typed access to JSON objects with errors that name the file and the field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

using Json = nlohmann::ordered_json;

// A bad input file: what the user is told, as "FILE: FIELD: problem".
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The largest project or composition file read: far above any real one, and small
// enough that parsing it stays well under a gigabyte of memory.
constexpr uintmax_t kJsonFileLimit = uintmax_t{16} << 20;

// Reads and parses a JSON file; InputError when it is missing, malformed, holds a
// number beyond the range of a double, or is larger than kJsonFileLimit.
Json readJsonFile(const std::string& path);

// A view of one JSON object of a file, that knows its own dotted name.
struct JsonObject {
  const Json& json;
  std::string file;
  std::string where;  // "format", "layers[2].keyframes[0]", or empty at the top

  std::string fieldName(const std::string& key) const;
  [[noreturn]] void fail(const std::string& key, const std::string& problem) const;
  bool has(const std::string& key) const { return json.contains(key); }
  // Fails on a key that is not one of `known`.
  void onlyKnown(std::initializer_list<const char*> known) const;

  int64_t integer(const std::string& key, int64_t lo, int64_t hi) const;
  int64_t integer(const std::string& key, int64_t lo, int64_t hi, int64_t fallback) const;
  std::string string(const std::string& key) const;
  std::string string(const std::string& key, const std::string& fallback) const;
  bool boolean(const std::string& key, bool fallback) const;
  JsonObject object(const std::string& key) const;
  const Json& array(const std::string& key) const;
  JsonObject element(const std::string& key, size_t index) const;
};
