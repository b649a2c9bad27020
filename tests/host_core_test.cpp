// The host's core services: lists, pictures and their count, fills, field
// interleaving, size fitting, colour conversion and 16-bit texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/picture_pool.h"
#include "core/session.h"
#include "host/gx.h"
#include "host/logger.h"
#include "host/lst.h"
#include "host/op.h"
#include "host/ug.h"
#include "host/xc.h"
#include "support/test_home.h"

namespace {

// Checks the host's C-style services by calling them directly and comparing results with values
// worked out by hand. List nodes are embedded in the caller's own structs, so the list tests build
// items on the stack and read them back through a cast. The picture tests share a fixture that
// sets the session's frame and preview sizes before each test and expects no live picture after
// it, so a test must free what it allocates. The logger tests start from a fresh home of their
// own, because they read back the log file written under it.
struct Item {
  ListNode link;
  int value;
};

std::vector<int> values(const ListHeader& list) {
  std::vector<int> out;
  // The cast from node to item holds only while link is the first member of Item; a field placed
  // before it would shift value.
  for (ListNode* n = lstFirst(&list); n; n = lstNext(n)) out.push_back(reinterpret_cast<Item*>(n)->value);
  return out;
}

TEST(HostList, InsertRemoveAndCount) {
  ListHeader list;
  lstInit(&list);
  Item a{{}, 1}, b{{}, 2}, c{{}, 3}, d{{}, 4};
  lstAddTail(&list, &a.link);
  lstAddTail(&list, &c.link);
  // The node given second is the one to insert behind, and null means the front: 1, 3 becomes 1,
  // 2, 3 and then 4, 1, 2, 3.
  lstInsert(&list, &a.link, &b.link);  // after a
  lstInsert(&list, nullptr, &d.link);  // at the head
  EXPECT_EQ(values(list), (std::vector<int>{4, 1, 2, 3}));
  EXPECT_EQ(lstCount(&list), 4);
  // Positions count from 1, so 0 and count + 1 are the nearest misses on either side, and both
  // give null.
  EXPECT_EQ(lstGetNth(&list, 1), &d.link);
  EXPECT_EQ(lstGetNth(&list, 4), &c.link);
  EXPECT_EQ(lstGetNth(&list, 0), nullptr);
  EXPECT_EQ(lstGetNth(&list, 5), nullptr);
  EXPECT_EQ(lstPrev(&a.link), &d.link);

  // Removes the head and then the tail, the two cases where the list's own end pointers must move
  // along with the neighbours' links.
  lstRemove(&list, &d.link);
  lstRemove(&list, &c.link);
  EXPECT_EQ(values(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(lstFirst(&list), &a.link);
  EXPECT_EQ(lstLast(&list), &b.link);
  EXPECT_EQ(lstPrev(&a.link), nullptr);
  EXPECT_EQ(lstNext(&b.link), nullptr);
  lstRemove(&list, &a.link);
  lstRemove(&list, &b.link);
  EXPECT_EQ(lstCount(&list), 0);
  EXPECT_EQ(lstFirst(&list), nullptr);
  EXPECT_EQ(lstLast(&list), nullptr);
}

class HostImages : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    hostSession().format.width = 720;
    hostSession().format.height = 576;
    hostSession().format.pixelAspect = 1067;
    hostSession().previewWidth = 360;
    hostSession().previewHeight = 288;
  }
  // Runs after each picture test: a picture left unfreed, or one counted for a refused allocation,
  // shows up here.
  void TearDown() override { EXPECT_EQ(hostSession().liveImages, 0); }
};

TEST_F(HostImages, FieldAndPreviewSizesAndTheLiveCount) {
  // A size of -1 is taken from the session. A field has half the frame's lines, 576 / 2 = 288;
  // with flag 4 the preview size is used instead, 360 by 288 / 2 = 144.
  Image* field = opAllocImage(-1, -1, kImageYUVA, 0);
  Image* preview = opAllocImage(-1, -1, kImageYUVA, 4);
  ASSERT_TRUE(field && preview);
  EXPECT_EQ(field->width, 720);
  EXPECT_EQ(field->height, 288);
  EXPECT_EQ(field->pixelAspect, 1067);
  EXPECT_EQ(preview->width, 360);
  EXPECT_EQ(preview->height, 144);
  EXPECT_EQ(hostSession().liveImages, 2);
  opFreeImage(field);
  opFreeImage(preview);
  // A zero width and an unknown picture type are refused with null, so there is nothing to free.
  EXPECT_EQ(opAllocImage(0, 10, kImageYUVA, 0), nullptr);
  EXPECT_EQ(opAllocImage(10, 10, 42, 0), nullptr);
}

TEST_F(HostImages, CloneIsIndependentAndFillSetsEveryPixel) {
  Image* a = opAllocImage(5, 3, kImageYUVA, 0);
  gxSetImage(a, 0x11223344, 0);
  Image* b = opCloneImage(a, 0);
  ASSERT_NE(b, nullptr);
  // The original is refilled only after cloning: if the two shared pixels, the clone would now
  // read transparent black as well.
  gxSetImage(a, kTransparentBlack, 0);
  const auto* pb = static_cast<uint32_t*>(b->data);
  const auto* pa = static_cast<uint32_t*>(a->data);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(pb[i], 0x11223344u);
    EXPECT_EQ(pa[i], kTransparentBlack);
  }
  Image* mask = opAllocImage(3, 3, kImageMask, 0);
  gxSetImage(mask, 255, 0);
  // A mask has one byte per pixel, so index 8 is the last of its 3 x 3 pixels.
  EXPECT_EQ(static_cast<uint8_t*>(mask->data)[8], 255);
  opFreeImage(a);
  opFreeImage(b);
  opFreeImage(mask);
}

// Freed frame-sized buffers go to the next picture of their size; small ones, other
// sizes and those past the pool's limits do not, and a reset of the session lets them go.
TEST_F(HostImages, FreedPixelBuffersServeTheNextPictureOfTheirSize) {
  // 720 x 288 x 4 is 829,440 bytes, enough to be kept when freed; 16 x 16 x 4 is 1,024 bytes and
  // is not.
  Image* frame = opAllocImage(720, 288, kImageYUVA, 0);
  Image* tiny = opAllocImage(16, 16, kImageYUVA, 0);
  ASSERT_TRUE(frame && tiny);
  void* frameData = frame->data;
  opFreeImage(frame);
  opFreeImage(tiny);
  EXPECT_EQ(keptPixelBuffers(), 1);
  // The half-height picture is asked for while the freed buffer is still waiting, which shows that
  // a larger buffer is not handed to a smaller picture. The second request, of the exact size,
  // then takes it and leaves the pool empty.
  Image* other = opAllocImage(720, 144, kImageYUVA, 0);
  Image* again = opAllocImage(720, 288, kImageYUVA, 0);
  ASSERT_TRUE(other && again);
  EXPECT_EQ(again->data, frameData);
  EXPECT_NE(other->data, frameData);
  EXPECT_EQ(keptPixelBuffers(), 0);
  opFreeImage(other);
  opFreeImage(again);

  // Two buffers of 128 MiB pass the pool's limit together: the older ones are dropped.
  Image* first = opAllocImage(8000, 4200, kImageYUVA, 0);
  Image* second = opAllocImage(8000, 4200, kImageYUVA, 0);
  ASSERT_TRUE(first && second);
  void* secondData = second->data;
  opFreeImage(first);
  opFreeImage(second);
  EXPECT_EQ(keptPixelBuffers(), 1);
  Image* reused = opAllocImage(8000, 4200, kImageYUVA, 0);
  ASSERT_NE(reused, nullptr);
  // It is the buffer freed last that survived, so the pool makes room by dropping the older one.
  EXPECT_EQ(reused->data, secondData);
  opFreeImage(reused);

  // Pictures of 2 MiB or more go by whole 2 MiB: a turning layer's bounds change a
  // little each frame and still find the buffer, a size past the next 2 MiB does not.
  Image* bounds = opAllocImage(1000, 600, kImageYUVA, 0);
  ASSERT_NE(bounds, nullptr);
  void* boundsData = bounds->data;
  opFreeImage(bounds);
  // 2,440,000 bytes also round up to 4 MiB, so the same buffer serves.
  Image* larger = opAllocImage(1000, 610, kImageYUVA, 0);
  ASSERT_NE(larger, nullptr);
  EXPECT_EQ(larger->data, boundsData);
  // This writes 40,000 bytes more than the first picture needed, so it would overrun a buffer
  // allocated at that picture's exact size.
  std::memset(larger->data, 1, 1000 * 610 * 4);  // the whole picture is there to write
  opFreeImage(larger);
  // 4,800,000 bytes round up to 6 MiB, more than the kept buffer holds.
  Image* muchLarger = opAllocImage(1000, 1200, kImageYUVA, 0);
  ASSERT_NE(muchLarger, nullptr);
  EXPECT_NE(muchLarger->data, boundsData);
  opFreeImage(muchLarger);
  // Empties the pool so that the count below starts from zero.
  releasePixelBuffers();

  std::vector<Image*> many;
  // All pictures are allocated before one is freed, so none reuses another's buffer, and there are
  // 8 more than the pool may hold.
  for (int i = 0; i < kPooledBuffers + 8; ++i) many.push_back(opAllocImage(256, 256 + i, kImageYUVA, 0));
  for (Image* picture : many) opFreeImage(picture);
  EXPECT_EQ(keptPixelBuffers(), kPooledBuffers);
  hostResetSession();
  EXPECT_EQ(keptPixelBuffers(), 0);
}

TEST_F(HostImages, FramesInterleaveFieldsAndFieldsCutThemOut) {
  Image* top = opAllocImage(4, 2, kImageYUVA, 0);
  Image* bottom = opAllocImage(4, 2, kImageYUVA, 0);
  gxSetImage(top, 1, 0);
  gxSetImage(bottom, 2, 0);
  Image* frame = opMakeFrame(top, bottom, 0, 0);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->height, 4);
  const auto* px = static_cast<uint32_t*>(frame->data);
  EXPECT_EQ(px[0], 1u);       // line 0: first field
  EXPECT_EQ(px[4], 2u);       // line 1: second field
  EXPECT_EQ(px[8], 1u);
  Image* odd = opMakeField(frame, 0, 1);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->height, 2);
  EXPECT_EQ(static_cast<uint32_t*>(odd->data)[7], 2u);
  for (Image* i : {top, bottom, frame, odd}) opFreeImage(i);
}

TEST(HostCalcDims, ConvertsByPixelAspectAndFitsTheBox) {
  struct Case {
    int16_t w, h;
    int32_t sourceAspect, boxW, boxH, targetAspect;
    int16_t wantW, wantH;
  };
  // Worked numbers: 100 x 50 grows by the smaller of 240 / 100 = 2.4 and 192 / 50 = 3.84, giving
  // 240 x 120. Square pixels onto 1067 ones need 720 x 1000 / 1067 = 675 columns. The other way,
  // 720 x 1.067 = 768 columns exceed the box, so the height shrinks to 576 x 720 / 768 = 540.
  const Case cases[] = {
      {1920, 1080, 1000, 1920, 1080, 1000, 1920, 1080},  // same shape: unchanged
      {720, 576, 1000, 240, 192, 1000, 240, 192},        // shrinks to the box
      {100, 50, 1000, 240, 192, 1000, 240, 120},         // grows until one side fits
      {720, 576, 1000, 720, 576, 1067, 675, 576},        // square pixels onto wider ones
      {720, 576, 1067, 720, 576, 1000, 720, 540},        // wide pixels in square terms
  };
  for (const Case& c : cases) {
    // The sizes are read and overwritten in place, so copies keep the case intact for the failure
    // messages.
    int16_t w = c.w, h = c.h;
    ASSERT_EQ(opCalcDims(&w, &h, c.sourceAspect, c.boxW, c.boxH, c.targetAspect, 4), 0);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " into " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " into " << c.boxW << "x" << c.boxH;
  }
}

TEST(HostColour, RgbToYuvaWords) {
  // Input is R, G, B, alpha from the top byte down, output Y, U, V, alpha. Luma runs from 16
  // (0x10) to 235 (0xEB), and 0x80 is neutral chroma.
  EXPECT_EQ(ugRGB2YUV(0xFFFFFFFF), 0xEB8080FFu);  // white
  EXPECT_EQ(ugRGB2YUV(0x000000FF), 0x108080FFu);  // black
  EXPECT_EQ(ugRGB2YUV(0x00000066), 0x10808066u);  // alpha kept
  const uint32_t blue = ugRGB2YUV(0x0000FFFF);
  EXPECT_EQ(blue >> 24, 41u);           // Y of pure blue
  EXPECT_EQ((blue >> 16) & 0xFF, 240u); // U at its top
  EXPECT_LT((blue >> 8) & 0xFF, 128u);  // V below neutral
}

TEST(HostText, CopyAndFormat16BitTexts) {
  XChar buf[64];
  xcscpy(buf, u"caption");
  EXPECT_EQ(std::u16string(buf), u"caption");
  sxprintf(buf, 64, "%08lx_gl.mo3", 0x1001ul);
  EXPECT_EQ(std::u16string(buf), u"00001001_gl.mo3");
  // %S takes a 16-bit text and %s a narrow one, whose multi-byte ç must come out as a single
  // 16-bit unit.
  sxprintf(buf, 64, "%d of %u: %S, %s %%", -3, 7u, u"Bühne", "ça");
  EXPECT_EQ(std::u16string(buf), u"-3 of 7: Bühne, ça %");
  // The size counts the terminator: 6 units leave room for five characters.
  sxprintf(buf, 6, "%s", "truncated");
  EXPECT_EQ(std::u16string(buf), u"trunc");
  // The format itself may be 16-bit too, and its characters outside ASCII pass through.
  sxprintf(buf, 64, u"%d × %d", 4, 3);
  EXPECT_EQ(std::u16string(buf), u"4 × 3");
  XChar small[4];
  xcsncpyz(small, u"abcdef", 4);
  EXPECT_EQ(std::u16string(small), u"abc");
}

}  // namespace

namespace {

TEST(HostLogger, RepeatsReachTheLogFileButTheTerminalOnce) {
  const std::string home = freshTestHome();
  ::testing::internal::CaptureStderr();
  // The three calls differ only in source line, yet count as repeats, so it is the finished text
  // that is compared. The next call has the same format with 8 for 7 and is shown as new.
  for (int i = 0; i < 3; ++i) loggerMessage(kLogError, 10 + i, "test", 1, "clip %d is gone", 7);
  loggerMessage(kLogError, 20, "test", 1, "clip %d is gone", 8);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  // The terminal gets the text; the source, line and module stay in the log file.
  EXPECT_NE(said.find(": error: clip 7 is gone\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("[00000001]"), std::string::npos) << said;
  const std::string logged = readFile(home + "/log/host.log");
  EXPECT_NE(logged.find("error test:10 [00000001] clip 7 is gone"), std::string::npos) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 4) << logged;
  // Repeats count as errors too, although the terminal leaves them out.
  EXPECT_EQ(hostSession().errorsLogged, 4);
}

TEST(HostLogger, InfoLinesReachTheLogFileOnly) {
  const std::string home = freshTestHome();
  ::testing::internal::CaptureStderr();
  loggerMessage(kLogInfo, 30, "test", 1, "folder %s", "stills");
  // The warning shows that the terminal was being captured, so the missing info line means it was
  // held back by its level.
  loggerMessage(kLogWarning, 31, "test", 1, "font %s missing", "Serif");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("folder stills"), std::string::npos) << said;
  EXPECT_NE(said.find(": warning: font Serif missing\n"), std::string::npos) << said;
  const std::string logged = readFile(home + "/log/host.log");
  EXPECT_NE(logged.find("info test:30 [00000001] folder stills"), std::string::npos) << logged;
}

}  // namespace
