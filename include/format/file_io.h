// Whole-file reads and crash-safe replacement of the operator's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a file opened for reading only; -1 when it cannot be opened or read (a
// missing file is not logged, a failed read is).
int32_t readWholeFile(const std::string& path, std::vector<uint8_t>* bytes);
// Writes the bytes to a new file in the same folder, flushes it to disk and renames
// it over `path`, so that a failure leaves the previous file as it was. A new file is
// readable and writable by its owner; a replaced one keeps its permissions, and a
// write-protected one is not replaced. 0, or -1 (logged) with the cause in `reason`
// when one is given, in words for the user.
int32_t replaceFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* reason = nullptr);
