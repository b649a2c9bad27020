// The host's media name record: a kind tag at byte 0 and the file's path below
// KVHOME, zero-terminated, at byte 48; every other byte zero.
#pragma once

#include <cstdint>
#include <string>

constexpr int kHostMediaNameBytes = 112;
constexpr int kHostMediaNamePathAt = 48;
constexpr int kHostMediaNamePathMax = kHostMediaNameBytes - kHostMediaNamePathAt - 1;

// Fills the record for a path below KVHOME ("/imagepool/..."); false when the path
// does not fit.
bool hostMediaNameMake(uint8_t* record, const std::string& path);
// The path of a record in exactly the form hostMediaNameMake writes; false otherwise.
bool hostMediaNamePath(const uint8_t* record, std::string* path);
// The path at byte 48, whatever the rest holds (empty when unterminated).
std::string hostMediaNameRawPath(const uint8_t* record);
