// String tables: strings.txt holds one text per line, "NUMBER TEXT", in UTF-8; lines
// starting with '#' and empty lines are skipped; in a text \n is a line break, \t a
// tab and \\ a backslash.
#include <cctype>
#include <fstream>
#include <map>
#include <new>
#include <string>

#include "host/logger.h"
#include "host/res.h"
#include "res/resource_dir.h"
#include "xc/utf.h"

struct ResStringTable {
  std::map<int32_t, std::u16string> texts;
};

namespace {

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// Reads "NUMBER TEXT" into the table; false for a line that is neither that nor a
// comment.
bool readLine(const std::string& line, ResStringTable* table) {
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  if (i == line.size() || line[i] == '#') return true;
  size_t digits = i;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits == i || digits - i > 9 ||
      (digits < line.size() && line[digits] != ' ' && line[digits] != '\t'))
    return false;
  const int32_t number = std::stoi(line.substr(i, digits - i));
  size_t start = digits;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  std::string text = line.substr(start);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  table->texts[number] = utf8ToUtf16(unescape(text));
  return true;
}

}  // namespace

ResStringTable* resLoadStrings(const char* name) {
  const std::string path = resTableFile(name, "strings.txt");
  if (path.empty()) return nullptr;
  std::ifstream in(path);
  if (!in) {
    loggerMessage(kLogError, __LINE__, "res", kLogOperatorModule, "no string table %s", path.c_str());
    return nullptr;
  }
  auto* table = new (std::nothrow) ResStringTable;
  if (!table) return nullptr;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber)
    if (!readLine(line, table))
      loggerMessage(kLogWarning, __LINE__, "res", kLogOperatorModule, "%s:%d: not \"NUMBER TEXT\"",
                    path.c_str(), lineNumber);
  return table;
}

const XChar* resGetString(ResStringTable* table, int32_t number) {
  if (!table) return nullptr;
  auto it = table->texts.find(number);
  return it == table->texts.end() ? nullptr : it->second.c_str();
}

void resFreeStrings(ResStringTable* table) { delete table; }
