// The host's media library: still pictures and masks from image files, animations
// from GIF, APNG and video files and from numbered image sequences, and the refusal
// of everything it cannot or must not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "host/tx.h"
#include "host/ug.h"
#include "support/media_files.h"
#include "support/test_home.h"
#include "tx/sequence.h"

namespace {

namespace fs = std::filesystem;

// Takes the width as the row stride, so it relies on rows being packed without padding. It checks
// neither bounds nor type: the caller passes a picture of four-byte words and keeps x below the
// width and y below the height.
uint32_t pixel(const Image* image, int x, int y) {
  return static_cast<const uint32_t*>(image->data)[y * image->width + x];
}
uint8_t maskAt(const Image* image, int x, int y) {
  return static_cast<const uint8_t*>(image->data)[y * image->width + x];
}

// Each byte of two YUVA words within the tolerance.
::testing::AssertionResult wordNear(uint32_t got, uint32_t want, int tolerance) {
  // Bytes are compared one at a time because a difference of whole words would mix the channels:
  // 0x10000000 and 0x0FFFFFFF are neighbours as numbers, yet three of their four bytes differ by
  // 255.
  for (int shift = 0; shift < 32; shift += 8) {
    const int g = static_cast<int>((got >> shift) & 0xFF);
    const int w = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(g - w) > tolerance) {
      // The longest message has 50 characters: two words of 10, 19 of fixed text between them and
      // a number of up to 11, so 64 bytes leave room for the terminator.
      char text[64];
      std::snprintf(text, sizeof text, "0x%08x is not within %d of 0x%08x", got, tolerance, want);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// Lines of captured stderr that hold the text.
int linesWith(const std::string& text, const std::string& needle) {
  int count = 0;
  size_t start = 0;
  // Empty text gives 0, a last line without a newline still counts, and a line that holds the
  // needle twice counts once.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(needle) != std::string::npos) ++count;
    // Steps over the newline. After an unterminated last line this is size + 1, which ends the
    // loop as well.
    start = end + 1;
  }
  return count;
}

class HostMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    home = freshTestHome();
    // The baseline for TearDown. The check compares with this count and not with zero, so images
    // alive before the test do not matter.
    startImages = hostSession().liveImages;
  }
  // Makes a leak a failure: a test has to free each image the host hands it, also those it only
  // asked for to look at one pixel.
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, startImages); }

  // A file below the home folder, made from a lavfi graph.
  void make(const std::string& relative, const std::string& graph,
            const std::string& options = "-frames:v 1") {
    // The path is plain concatenation, so relative starts with a slash. A failed ASSERT returns
    // from this helper only; the calling test runs on and then fails at its own null checks.
    ASSERT_TRUE(makeMedia(home + relative, graph, options)) << relative;
  }

  std::string home;
  int64_t startImages = 0;
};

// ---------------------------------------------------------------------------
// Stills

TEST_F(HostMedia, StillsOfEachFormatBecomePicturesOfTheirColour) {
  struct Case {
    const char* file;
    const char* colour;  // lavfi colour, and the same as 0xRRGGBBAA below
    uint32_t rgba;
    const char* options;
    int tolerance;
  };
  // Tolerance 0 stands where encoding and decoding keep the RGB values exactly. The JPEG is lossy,
  // and the video is included to show that a still taken from a file of three frames is a single
  // picture.
  const std::vector<Case> cases = {
      {"/imagepool/still.png", "0xC85028", 0xC85028FF, "-frames:v 1", 0},
      {"/imagepool/still.bmp", "0xC85028", 0xC85028FF, "-frames:v 1", 0},
      {"/imagepool/still.webp", "0xC85028", 0xC85028FF, "-frames:v 1 -lossless 1", 0},
      {"/imagepool/still.gif", "0xFF0000", 0xFF0000FF, "-frames:v 1", 2},  // palette: 252
      {"/imagepool/still.jpg", "0xC85028", 0xC85028FF, "-frames:v 1 -q:v 2", 3},
      {"/imagepool/first_frame.mkv", "0xC85028", 0xC85028FF, "-frames:v 3 -c:v ffv1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Width and height are both odd and differ from each other, so swapped sides or a size rounded
    // to even numbers would fail the checks below.
    make(c.file, std::string("color=c=") + c.colour + ":s=17x9,format=rgb24", c.options);
    const TxName name = mediaName(c.file);
    Image* still = txGetOpImage(&name, kImageYUVA, 4);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->width, 17);
    EXPECT_EQ(still->height, 9);
    EXPECT_EQ(still->type, kImageYUVA);
    EXPECT_EQ(still->pixelAspect, 1000);
    EXPECT_EQ(still->flags, 4);
    // Samples columns 0, 8 and 16 of rows 0, 4 and 8: the corners, the middles of the edges and
    // the centre, so a wrong stride or a missing last row or column has a chance to show.
    for (int y = 0; y < 9; y += 4)
      for (int x = 0; x < 17; x += 8) EXPECT_TRUE(wordNear(pixel(still, x, y), ugRGB2YUV(c.rgba), c.tolerance));
    opFreeImage(still);

    // The same picture as a mask: opaque, so its luminance.
    Image* mask = txGetOpImage(&name, kImageMask, 0);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->type, kImageMask);
    const int r = c.rgba >> 24, g = (c.rgba >> 16) & 0xFF, b = (c.rgba >> 8) & 0xFF;
    // The weights add up to 256 and 128 rounds to nearest. For 0xC85028 that is 77 * 200 + 150 *
    // 80 + 29 * 40 + 128 = 28688, and shifted right by 8 it gives 112.
    EXPECT_NEAR(maskAt(mask, 8, 4), (77 * r + 150 * g + 29 * b + 128) >> 8, c.tolerance);
    opFreeImage(mask);
  }
}

TEST_F(HostMedia, MasksComeFromAlphaWhenThereIsAnyElseFromLuminance) {
  // Left half transparent red, right half opaque red; and black | white without alpha.
  make("/imagepool/alpha.png",
       "color=c=black:s=16x4,format=rgba,geq=r='255':g='0':b='0':a='if(lt(X,8),0,255)'");
  make("/imagepool/grey.png", "color=c=black:s=16x4,format=gray,geq=lum='if(lt(X,8),0,255)'");
  for (const char* file : {"/imagepool/alpha.png", "/imagepool/grey.png"}) {
    SCOPED_TRACE(file);
    const TxName name = mediaName(file);
    Image* mask = txGetOpImage(&name, kImageMask, 0);
    ASSERT_NE(mask, nullptr);
    // The two files rule out each other's source. Red has luminance 77 across the whole alpha
    // file, so 0 and 255 can only be its alpha; the grey file is opaque, so using alpha there
    // would give 255 in the left half too.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(maskAt(mask, x, 2), x < 8 ? 0 : 255) << x;
    opFreeImage(mask);
  }
  // The picture of the alpha file keeps its alpha; the grey one is opaque black and white.
  const TxName alpha = mediaName("/imagepool/alpha.png");
  Image* picture = txGetOpImage(&alpha, kImageYUVA, 0);
  ASSERT_NE(picture, nullptr);
  // The fully transparent half still has red as its colour: decoding must neither multiply the
  // colour by alpha nor clear it to black.
  EXPECT_EQ(pixel(picture, 2, 1), ugRGB2YUV(0xFF000000));
  EXPECT_EQ(pixel(picture, 12, 1), ugRGB2YUV(0xFF0000FF));
  opFreeImage(picture);
  const TxName grey = mediaName("/imagepool/grey.png");
  picture = txGetOpImage(&grey, kImageYUVA, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(pixel(picture, 2, 1), ugRGB2YUV(0x000000FF));
  EXPECT_EQ(pixel(picture, 12, 1), ugRGB2YUV(0xFFFFFFFF));
  opFreeImage(picture);
}

TEST_F(HostMedia, UnreadableOrForbiddenNamesGiveNullAndOneWarning) {
  make("/imagepool/good.png", "color=c=red:s=8x8");
  const std::string png = readFile(home + "/imagepool/good.png");
  writeHomeFile("/imagepool/garbage.png", "this is no picture at all");
  // Forty bytes hold the PNG signature (8) and the complete header chunk (25) but no complete
  // pixel data. The size can be read, so the refusal has to come from the decoding that follows.
  writeHomeFile("/imagepool/truncated.png", png.substr(0, 40));
  writeHomeFile("/imagepool/empty.gif", "");
  // A folder with a picture's extension: the path exists, so a test for existence alone would let
  // it through.
  fs::create_directories(home + "/imagepool/folder.png");
  // A real picture beside the home folder, reached by climbing out of it.
  ASSERT_TRUE(makeMedia(home + "-outside/out.png", "color=c=red:s=8x8"));
  // With a home of /tmp/h this is /../h-outside/out.png, which appended to the home folder
  // resolves to /tmp/h-outside/out.png. That file is a valid picture, so only its place can be the
  // reason for refusing it.
  const std::string outside = "/../" + fs::path(home).filename().string() + "-outside/out.png";

  for (const std::string& file :
       {std::string("/imagepool/missing.png"), std::string("/imagepool/garbage.png"),
        std::string("/imagepool/truncated.png"), std::string("/imagepool/empty.gif"),
        std::string("/imagepool/folder.png"), outside}) {
    SCOPED_TRACE(file);
    const TxName name = mediaName(file);
    // The terminal hears of a file once, however often it is asked for.
    ::testing::internal::CaptureStderr();
    // The second type asks for the same file again and must fail just as the first did, but
    // without adding a second line to the captured text.
    for (int type : {kImageYUVA, kImageMask}) EXPECT_EQ(txGetOpImage(&name, type, 0), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesWith(said, fs::path(file).filename().string()), 1) << said;
    // The first newline is also the last character, so there is exactly one line. Empty text would
    // pass this comparison, since npos equals size_t(0) - 1; the count above excludes that case.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // nothing else said
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(txOpenAnim(&name, nullptr), nullptr);
    // Opening as an animation reports the file once more, although the still lookups before it
    // have already done so.
    EXPECT_EQ(linesWith(::testing::internal::GetCapturedStderr(), fs::path(file).filename().string()), 1);
  }
  EXPECT_EQ(hostSession().liveImages, startImages);

  // A playlist inside the home folder naming a video outside it is not followed.
  ASSERT_TRUE(makeMedia(home + "-outside/out.mkv", "color=c=red:s=8x8", "-frames:v 2 -c:v ffv1"));
  // The entry is relative to the playlist: the first ../ leaves imagepool, the second leaves the
  // home folder, and the rest names the video beside it.
  writeHomeFile("/imagepool/list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n../../" +
                                            fs::path(home).filename().string() +
                                            "-outside/out.mkv\n#EXT-X-ENDLIST\n");
  const TxName playlist = mediaName("/imagepool/list.m3u8");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(txGetOpImage(&playlist, kImageYUVA, 0), nullptr);
  // What is printed for the playlist is captured and dropped; only the two null results matter.
  EXPECT_EQ(txOpenAnim(&playlist, nullptr), nullptr);
  ::testing::internal::GetCapturedStderr();

  // A zeroed record names nothing and says nothing; other types are not pictures.
  const TxName none{};
  const TxName good = mediaName("/imagepool/good.png");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(txGetOpImage(&none, kImageYUVA, 0), nullptr);
  EXPECT_EQ(txGetOpImage(nullptr, kImageYUVA, 0), nullptr);
  // The file itself is readable, so it is the requested type that is refused, and that too happens
  // without a word on stderr.
  EXPECT_EQ(txGetOpImage(&good, kImageWord, 0), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(txCloseAnim(nullptr, nullptr), -1);
  EXPECT_EQ(txGetAnimImage(nullptr, kImageYUVA, 0, 0), nullptr);
  // This folder lies beside the home folder, not in it, so the test removes it itself.
  fs::remove_all(home + "-outside");
}

TEST_F(HostMedia, StillsAreDecodedOnceUntilTheirFileChanges) {
  make("/imagepool/kept.png", "color=c=0xFF0000:s=8x6,format=rgb24");
  const TxName name = mediaName("/imagepool/kept.png");
  Image* first = txGetOpImage(&name, kImageYUVA, 0);
  ASSERT_NE(first, nullptr);
  static_cast<uint32_t*>(first->data)[0] = 0;  // a copy of its own
  // Taken after the first decode. An unchanged count after the second request proves that the
  // picture came from memory and not from the file.
  const int64_t decoded = hostSession().framesDecoded;
  Image* second = txGetOpImage(&name, kImageYUVA, 4);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(hostSession().framesDecoded, decoded);
  // Red again, although the first image was overwritten with 0 at this very pixel: callers may
  // write into what they get without harming later requests.
  EXPECT_EQ(pixel(second, 0, 0), ugRGB2YUV(0xFF0000FF));
  EXPECT_EQ(second->flags, 4);
  Image* mask = txGetOpImage(&name, kImageMask, 0);  // another type is another picture
  ASSERT_NE(mask, nullptr);
  // Full red alone gives (77 * 255 + 128) >> 8 = 77.
  EXPECT_EQ(maskAt(mask, 0, 0), 77);

  // Same path and same size, only the colour differs. The remembered red picture must give way to
  // the new content, and once the file is gone the memory must not answer for it either.
  make("/imagepool/kept.png", "color=c=0x0000FF:s=8x6,format=rgb24");
  Image* third = txGetOpImage(&name, kImageYUVA, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(pixel(third, 0, 0), ugRGB2YUV(0x0000FFFF));
  fs::remove(home + "/imagepool/kept.png");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(txGetOpImage(&name, kImageYUVA, 0), nullptr);
  EXPECT_EQ(linesWith(::testing::internal::GetCapturedStderr(), "kept.png"), 1);
  for (Image* i : {first, second, mask, third}) opFreeImage(i);
}

// ---------------------------------------------------------------------------
// Animations

// Frames 0, 1, 2 red, green and blue.
const char* kThreeColours =
    "color=c=black:s=12x10:r=10,format=rgb24,"
    "geq=r='255*eq(N,0)':g='255*eq(N,1)':b='255*eq(N,2)'";

TEST_F(HostMedia, AnimationsGiveOneImagePerCallAndStartAgainAfterTheLast) {
  make("/imagepool/anim.gif", kThreeColours, "-frames:v 3");
  make("/imagepool/anim.apng", kThreeColours, "-frames:v 3 -f apng -plays 0");
  make("/imagepool/anim.mkv", kThreeColours, "-frames:v 3 -c:v ffv1");
  make("/imagepool/walk_%04d.png", kThreeColours, "-frames:v 3 -start_number 1");
  make("/imagepool/seq_%03d.png", kThreeColours, "-frames:v 3 -start_number 0");

  const uint32_t red = ugRGB2YUV(0xFF0000FF), green = ugRGB2YUV(0x00FF00FF),
                 blue = ugRGB2YUV(0x0000FFFF);
  struct Call {
    // 0 asks for the next image, 1 for the first. After a rewind the following 0 gives the second
    // image, as in {1, red}, {0, green}, and two rewinds in a row give red twice.
    int32_t rewind;
    uint32_t colour;
  };
  // Right after opening, "next" is the first image; rewinding goes on after the first.
  const std::vector<Call> calls = {{0, red},  {0, green}, {0, blue}, {0, red}, {0, green},
                                   {1, red},  {0, green}, {0, blue}, {1, red}, {1, red},
                                   {0, green}};
  // One table of calls serves each kind of source. The walk files are opened both by the name of
  // their first file and by their pattern, which must play alike; the seq files count from 0
  // instead of 1.
  for (const char* file : {"/imagepool/anim.gif", "/imagepool/anim.apng", "/imagepool/anim.mkv",
                           "/imagepool/walk_0001.png", "/imagepool/walk_%04d.png",
                           "/imagepool/seq_%03d.png"}) {
    SCOPED_TRACE(file);
    const TxName name = mediaName(file);
    TxAnim* anim = txOpenAnim(&name, nullptr);
    ASSERT_NE(anim, nullptr);
    for (size_t i = 0; i < calls.size(); ++i) {
      Image* image = txGetAnimImage(anim, kImageYUVA, calls[i].rewind, 4);
      ASSERT_NE(image, nullptr) << i;
      EXPECT_EQ(image->width, 12);
      EXPECT_EQ(image->flags, 4);
      EXPECT_TRUE(wordNear(pixel(image, 6, 5), calls[i].colour, 2)) << "call " << i;
      opFreeImage(image);
    }
    // Masks of an opaque animation: the luminance of each colour.
    Image* mask = txGetAnimImage(anim, kImageMask, 1, 0);
    ASSERT_NE(mask, nullptr);
    // The table ended on green, whose mask would be 149, so 77 also shows that rewinding works for
    // masks.
    EXPECT_NEAR(maskAt(mask, 6, 5), 77, 1);
    opFreeImage(mask);
    EXPECT_EQ(txCloseAnim(anim, nullptr), 0);
  }

  // A still opened as an animation shows its one image every time.
  make("/imagepool/one.png", "color=c=0x0000FF:s=4x4,format=rgb24");
  const TxName one = mediaName("/imagepool/one.png");
  TxAnim* anim = txOpenAnim(&one, nullptr);
  ASSERT_NE(anim, nullptr);
  // With a single image the first one is also the last, so each plain "next" starts again at it.
  for (int i = 0; i < 4; ++i) {
    Image* image = txGetAnimImage(anim, kImageYUVA, 0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixel(image, 1, 1), blue);
    opFreeImage(image);
  }
  txCloseAnim(anim, nullptr);
}

TEST_F(HostMedia, NumberedSequencesFollowTheNamingRule) {
  const std::string dir = home + "/imagepool/";
  // The files hold just an "x" and are no pictures: the sequence lookup is expected to work from
  // names alone, without decoding.
  for (const char* f : {"walk_0001.png", "walk_0002.png", "walk_0003.png", "walk_0005.png",
                        "frame9.png", "frame10.png", "photo2023.png", "one_1.png", "one_2.png",
                        "zero_00.png", "zero_01.png", "100%.png", "noext1", "noext2"})
    writeHomeFile("/imagepool/" + std::string(f), "x");
  using Files = std::vector<std::string>;
  // Builds the expected full paths. The order counts, because vectors are compared element by
  // element.
  auto files = [&](std::initializer_list<const char*> names) {
    Files out;
    for (const char* n : names) out.push_back(dir + n);
    return out;
  };
  struct Case {
    const char* named;
    Files sequence;
  };
  // Counting goes up by one and stops at the first gap, so walk_0005 is never reached. A pattern
  // may begin at 0 or at 1, as zero_ and one_ show. One match is not a sequence: photo2023 has no
  // photo2024 and gives an empty list.
  const std::vector<Case> cases = {
      {"walk_0001.png", files({"walk_0001.png", "walk_0002.png", "walk_0003.png"})},
      {"walk_0002.png", files({"walk_0002.png", "walk_0003.png"})},  // starts where named
      {"walk_0003.png", {}},                                         // 0004 missing: a still
      {"walk_%04d.png", files({"walk_0001.png", "walk_0002.png", "walk_0003.png"})},
      {"frame9.png", files({"frame9.png", "frame10.png"})},  // more digits as it counts
      {"photo2023.png", {}},
      {"one_%d.png", files({"one_1.png", "one_2.png"})},
      {"zero_%02d.png", files({"zero_00.png", "zero_01.png"})},
      {"zero_%2d.png", {}},  // only %d and %0Nd are number fields
      {"100%.png", {}},
      {"noext1", files({"noext1", "noext2"})},
      {"missing_%03d.png", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(txSequenceFiles(dir + c.named), c.sequence) << c.named;
}

}  // namespace
