// Row loops that GCC turns into vector code at -O2: there it vectorises only loops
// whose length it knows and only when it need not test the rows for overlap, so a
// row is walked in blocks of a fixed length, marked free of dependences between
// steps, then the rest one by one.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr int32_t kBlock = 16;

// "The columns of a block do not depend on each other", in each compiler's words.
#if defined(__clang__)
#define MO3_COLUMNS_INDEPENDENT _Pragma("clang loop vectorize(assume_safety)")
#else
#define MO3_COLUMNS_INDEPENDENT _Pragma("GCC ivdep")
#endif  // the tests of whole blocks below read two words

// step(x) for x = begin .. end - 1, where step(x) reads and writes column x of its
// rows only (a running total of its own, like an OR of every column, is fine).
template <class Step>
inline void inBlocks(int32_t begin, int32_t end, Step step) {
  int32_t x = begin;
  for (; x + kBlock <= end; x += kBlock)
MO3_COLUMNS_INDEPENDENT
    for (int32_t k = 0; k < kBlock; ++k) step(x + k);
  for (; x < end; ++x) step(x);
}

// As inBlocks, but a block of kBlock columns from x for which whole(x) is true has
// been done at once by whole and is not stepped through.
template <class Whole, class Step>
inline void inBlocksOrWhole(int32_t begin, int32_t end, Whole whole, Step step) {
  int32_t x = begin;
  for (; x + kBlock <= end; x += kBlock) {
    if (whole(x)) continue;
MO3_COLUMNS_INDEPENDENT
    for (int32_t k = 0; k < kBlock; ++k) step(x + k);
  }
  for (; x < end; ++x) step(x);
}

// The eight bytes at p as one word, for testing eight mask pixels at once.
inline uint64_t eightBytes(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Whether the kBlock bytes at a and b are the same.
inline bool sameBlock(const uint8_t* a, const uint8_t* b) {
  return eightBytes(a) == eightBytes(b) && eightBytes(a + 8) == eightBytes(b + 8);
}

// Whether one of the word's eight bytes is below n, for n up to 128.
inline bool hasByteBelow(uint64_t word, uint8_t n) {
  return ((word - 0x0101010101010101u * n) & ~word & 0x8080808080808080u) != 0;
}

inline bool hasZeroByte(uint64_t word) { return hasByteBelow(word, 1); }

// Whether all kBlock bytes at p are n or more, for n up to 128.
inline bool blockFrom(const uint8_t* p, uint8_t n) {
  return !hasByteBelow(eightBytes(p), n) && !hasByteBelow(eightBytes(p + 8), n);
}

// Whether all kBlock bytes at p are 255.
inline bool fullBlock(const uint8_t* p) { return (eightBytes(p) & eightBytes(p + 8)) == ~uint64_t{0}; }
