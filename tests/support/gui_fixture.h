// A headless full-screen request for GUI tests: a fresh home, a 1280 x 720 screen (or
// the size a suite sets in its constructor), an empty toolkit and a queue of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/session.h"
#include "gui/gui_host.h"
#include "host/msgq.h"
#include "host/ug.h"
#include "host/ureq.h"
#include "support/test_home.h"

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestHome();
    hostSession().screenWidth = screenWidth;
    hostSession().screenHeight = screenHeight;
    guiReset();
    queue = msgQCreate(100, kUgMessageSize, 0);
    request.width = screenWidth;
    request.height = screenHeight;
    request.queue = queue;
    request.flags = kUreqFullScreen;
    ASSERT_EQ(ureqCreateRequest(&request), 0);
    screen = request.panel;
  }

  void TearDown() override {
    if (request.panel) ureqDeleteRequest(&request);
    msgQDelete(queue);
    guiReset();
  }

  // Every message the input injected so far has produced, oldest first; pointer
  // motion only when asked for.
  std::vector<UgMessage> drain(bool withMotion = false) {
    std::vector<UgMessage> out;
    UgMessage m;
    while (ugMsgQReceive(&m, 0) == kUgMessageSize)
      if (withMotion || m.kind != kUgMsgPointerMoved) out.push_back(m);
    return out;
  }

  static int32_t word32(const UgMessage& m, int offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&m) + offset, 4);
    return v;
  }
  static int16_t word16(const UgMessage& m, int offset) {
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&m) + offset, 2);
    return v;
  }

  static UgRect rectOf(UgPanel* panel) {
    UgRect r{};
    ugGetPanelRect(panel, &r);
    return r;
  }

  int32_t screenWidth = 1280;
  int32_t screenHeight = 720;
  MsgQ* queue = nullptr;
  UreqRequest request{};
  UgPanel* screen = nullptr;
};
