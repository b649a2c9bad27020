/*
 * Turns a path into a list of numbered files by asking the file system for one name after another.
 * The path is first split around its number, either at a % field or at the digits that end its
 * stem. If neither split fits, the result is empty. Otherwise counting starts at the split's first
 * number and stops at the first missing file.
 */
#include "tx/sequence.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxImages = 100000;
constexpr int kMaxDigits = 9;  // numbers stay in an int

struct NumberedName {
  std::string before;  // everything up to the number
  std::string after;   // everything after it
  int digits;          // at least this many, zero-padded
  int first;           // -1: the first of 0 and 1 that exists
};

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string nameFor(const NumberedName& n, int number) {
  char digits[16];
  // The width is a minimum: with 4 digits, 10 becomes 0010 and 10000 keeps its five digits.
  std::snprintf(digits, sizeof digits, "%0*d", n.digits, number);
  return n.before + digits + n.after;
}

// "%d" or "%0Nd" as the only % of the file name.
bool parsePattern(const std::string& path, size_t nameAt, NumberedName* n) {
  // The search starts at the file name, so a % in a folder name is ignored.
  const size_t percent = path.find('%', nameAt);
  if (percent == std::string::npos || path.find('%', percent + 1) != std::string::npos) return false;
  size_t end = percent + 1;
  int width = 0;
  if (end < path.size() && path[end] == '0') {
    while (++end < path.size() && path[end] >= '0' && path[end] <= '9')
      width = width * 10 + (path[end] - '0');
    if (width == 0 || width > kMaxDigits) return false;
  }
  if (end >= path.size() || path[end] != 'd') return false;
  *n = {path.substr(0, percent), path.substr(end + 1), std::max(width, 1), -1};
  return true;
}

// Digits at the end of the stem, when the next number exists.
bool parseNumbered(const std::string& path, size_t nameAt, NumberedName* n) {
  size_t dot = path.rfind('.');
  // A dot in a folder name does not begin an extension; the stem then runs to the end of the path.
  if (dot == std::string::npos || dot < nameAt) dot = path.size();
  size_t start = dot;
  while (start > nameAt && path[start - 1] >= '0' && path[start - 1] <= '9') --start;
  const int digits = static_cast<int>(dot - start);
  if (digits == 0 || digits > kMaxDigits) return false;
  *n = {path.substr(0, start), path.substr(dot), digits,
        std::atoi(path.substr(start, static_cast<size_t>(digits)).c_str())};
  // The width is kept across the step, so walk_0009.png looks for walk_0010.png.
  return exists(nameFor(*n, n->first + 1));
}

}  // namespace

std::vector<std::string> txSequenceFiles(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  NumberedName n;
  if (!parsePattern(path, nameAt, &n) && !parseNumbered(path, nameAt, &n)) return {};
  // When 0 is missing, 1 is taken without a test; if that is missing too, the loop below returns
  // an empty list.
  if (n.first < 0) n.first = exists(nameFor(n, 0)) ? 0 : 1;
  std::vector<std::string> files;
  for (int number = n.first; static_cast<int>(files.size()) < kMaxImages && number < 1000000000; ++number) {
    std::string file = nameFor(n, number);
    if (!exists(file)) break;
    files.push_back(std::move(file));
  }
  return files;
}
