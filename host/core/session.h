// The host's own state: the project being worked on and the counters tests read.
//
// This is the host's side of the boundary: mo3 and the tests fill it in before they
// drive the operator, and the host library calls read it. The operator never sees it.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// The widest frame the host makes: a line of 4-byte type-1 words must fit the
// pictures' 16-bit line stride (32767 bytes).
constexpr int32_t kHostMaxFrameWidth = 32767 / 4;
constexpr int32_t kHostMaxFrameHeight = 8192;

struct HostFormat {
  int32_t width = 1920;
  int32_t height = 1080;        // lines of a whole frame
  int32_t pixelAspect = 1000;   // per mille
  int32_t fps = 25;
  bool interlaced = false;
};

struct HostScene {
  uint32_t id = 0;
  std::string name;
  std::string source;  // a video file, or a built-in pattern "pattern:NAME"
  int32_t frames = 0;  // 0: as long as the source
};

struct HostStoryboardEntry {
  uint32_t sceneId = 0;
};

struct HostEffect {
  int32_t frames = 250;
  bool storyboard = false;
  int32_t handle = 1;
  int32_t startFrame = 0;
};

struct HostSession {
  std::string kvhome;  // also exported as the environment variable KVHOME
  HostFormat format;
  int32_t previewWidth = 960;
  int32_t previewHeight = 540;  // lines of a whole preview frame
  std::vector<HostScene> scenes;
  uint32_t activeScene = 0;
  std::vector<HostStoryboardEntry> storyboard;
  HostEffect effect;
  int32_t projectNumber = 1;

  // The GUI screen: the window's size, or 1920 x 1080 square pixels headless.
  int32_t screenWidth = 1920;
  int32_t screenHeight = 1080;
  int32_t screenPixelAspect = 1000;

  // Where opPutField hands rendered fields; it takes ownership. Unset: freed.
  std::function<void(struct Image*)> outputSink;
  bool abortRequested = false;
  // A render that begins inside a longer one (a worker of mo3 render --jobs, a chunk):
  // how many images an animation opened now moves on before it hands out its first,
  // so that it shows what the longer render shows at this moment. Unset: none.
  std::function<int32_t(const std::string& file)> animationLead;

  // Counters and answers for tests.
  int32_t fieldsHandedOver = 0;
  int64_t liveImages = 0;
  int32_t keepRenderedResultCalls = 0;  // mainDontInvalidate... calls
  int32_t currentScreen = 0;
  int32_t currentScreenMode = 0;
  int32_t errorsLogged = 0;
  std::string lastLogText;
  // Media files the program has already reported to the user as unreadable: the
  // media library's warnings about them go to the log file only.
  std::set<std::string> reportedMedia;

  // The GUI pointer's shape: true while the operator shows the busy pointer.
  bool busyPointer = false;
  int32_t busyPointerShown = 0;  // ugBusyPointer calls

  // Media: frames decoded from files or generated from patterns (clips, stills,
  // animations; pattern fields made straight into the reader's field are not
  // counted); the hardware status nxtlGetHardwareStatus reports; the field order
  // umGetFirstFieldStatus reports (true: even field numbers are the lower field);
  // field reads of umGetField, and those of them in hardware mode.
  int64_t framesDecoded = 0;
  uint32_t hardwareStatus = 0;
  bool lowerFieldFirst = false;
  int32_t fieldsRead = 0;
  int32_t fieldsReadInHardwareMode = 0;

  // The GUI: the time-code form of ugGetTimeCodeType (1 "000.00:00", else
  // "00:00:00:00"); the module's entry point, set by whoever loads the module, that
  // opPreview calls to play the effect; and the frames opPreview has shown.
  int32_t timeCodeType = 2;
  int32_t (*operatorAction)(const struct OperatorContext* context) = nullptr;
  int32_t previewFramesShown = 0;

  // Text pictures the title library copied from its cache instead of drawing.
  int32_t titleCacheHits = 0;
};

HostSession& hostSession();
// Back to a new session (counters zero, default project); KVHOME is left alone.
void hostResetSession();
// Sets kvhome and the environment variable KVHOME.
void hostSetHome(const std::string& kvhome);
