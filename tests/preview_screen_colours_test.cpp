// The preview's conversion to screen colours against the host's own, one word at a
// time: the vector loop over every Y, U and V, and the whole conversion over lengths
// that leave every rest of eight.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cpu_features.h"
#include "host/ug.h"
#include "preview/screen_colours.h"

namespace {

// Words of one luma with every U and V; the alpha byte, which the screen drops, varies.
std::vector<uint32_t> everyChroma(uint32_t luma) {
  std::vector<uint32_t> words(65536);
  for (uint32_t uv = 0; uv < words.size(); ++uv) words[uv] = luma << 24 | uv << 8 | (uv * 37 & 0xFF);
  return words;
}

TEST(ScreenColours, TheVectorLoopIsTheHostsConversionForEveryColour) {
  if (!cpuFeatures().avx2) GTEST_SKIP() << "no AVX2 on this processor";
  for (uint32_t luma = 0; luma < 256; ++luma) {
    const std::vector<uint32_t> words = everyChroma(luma);
    std::vector<uint32_t> converted = words;
    ASSERT_EQ(toScreenColoursAvx2(converted.data(), converted.size()), converted.size());
    for (size_t i = 0; i < words.size(); ++i)
      ASSERT_EQ(converted[i], ugYUV2ARGB_ColorBoost(words[i])) << std::hex << words[i];
  }
}

TEST(ScreenColours, EveryLengthIsConvertedToItsLastWord) {
  const std::vector<uint32_t> words = everyChroma(0x80);
  for (size_t count : {0, 1, 7, 8, 9, 15, 16, 23, 1001}) {
    std::vector<uint32_t> converted(words.begin(), words.begin() + count + 1);
    toScreenColours(converted.data(), count);
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(converted[i], ugYUV2ARGB_ColorBoost(words[i])) << count << " at " << i;
    EXPECT_EQ(converted[count], words[count]) << count;  // the word past the end stays
  }
}

}  // namespace
