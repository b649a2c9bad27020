// The edited composition: global options, background, layers and their keys.
//
// Field order is declaration order and also the order in which the settings file
// and the archives store them; the byte layout of those files is written field by
// field (see the field tables in src/format), never by copying these structs.
// Flags are 32-bit words that count as set only when they equal 1. Positions and
// sizes are frame pixels, times are frames from the effect's start.
#pragma once

#include <cstdint>

#include "host/lst.h"
#include "host/tx.h"
#include "host/xc.h"

struct SplinePath;

constexpr int kMediaNameBytes = 112;
constexpr int kCaptionTextChars = 201;  // at most 200 characters and the terminator
constexpr int kCaptionFontChars = 51;   // at most 50 characters and the terminator
constexpr int kCaptionStyleBytes = 1360;
// Byte of a media name record where the host keeps the file's path below KVHOME.
constexpr int kMediaNamePathOffset = 48;

// A flag counts as set only when it equals 1.
inline bool isSet(int32_t flag) { return flag == 1; }

// Sizes are kept even: an odd value is lowered by one (truncation toward zero first).
inline int32_t evenDown(int32_t value) { return value - (value % 2); }

enum SourceType : int32_t {
  kSourceClip = 1,
  kSourceStill = 2,
  kSourceAnim = 3,
  kSourceColour = 4,
  kSourceText = 5,
};

enum KeyKind : int32_t {
  kKeyTimed = 1,
  kKeyPathPoint = 2,
};

enum BackgroundType : int32_t {
  kBackgroundClip = 1,
  kBackgroundImage = 2,
  kBackgroundAnim = 3,
  kBackgroundColour = 4,
  kBackgroundHostVideo = 5,
};

struct Keyframe {
  ListNode link;
  int32_t kind;         // KeyKind
  int16_t x, y;         // centre of the layer
  int32_t frame;        // time of a timed key
  int32_t segmentType;  // path to the next point: 1 curve, 2 straight line
  int32_t easeOut;      // 1 none, 2 soft, 3 medium, 4 strong
  int32_t easeIn;
  int16_t cropLeft, cropTop, cropRight, cropBottom;  // source pixels; cropLeft -1: whole source
  int16_t width, height;                             // even
  int32_t keepAspect;
  int32_t opacity;      // 0 transparent .. 255 opaque
  double angle;         // degrees in [0, 360)
  int32_t turnDirection;  // 1: the angle increases toward the next key
  uint32_t extraTurns;
};

struct Layer {
  ListNode link;
  uint32_t layerId;
  int32_t sourceType;  // SourceType
  int32_t sourceClipId;
  TxName imageName;
  int32_t imageChosen;
  TxName animName;
  int32_t animChosen;
  uint32_t fillColour;
  int32_t captionOn;
  int32_t captionFitWidth;
  XChar captionText[kCaptionTextChars];
  int32_t captionPosition;  // 1 centred, 2 above, 3 right, 4 below, 5 left
  XChar captionFont[kCaptionFontChars];
  int32_t captionSize;
  int32_t captionWidthPercent;
  uint8_t captionStyle[kCaptionStyleBytes];
  int32_t borderOn;
  int32_t borderType;  // 1 image, 2 colour
  uint32_t borderColour;
  TxName borderImageName;
  int32_t borderImageChosen;
  int32_t borderWidth;  // percent of the scaled layer size
  int32_t softEdge;     // output pixels
  int32_t shadowBlur;
  int32_t reservedWord;
  int32_t showPicture;
  int32_t shadowOn;
  uint32_t shadowColour;  // alpha is the shadow's strength
  int32_t shadowDirection;  // 1..8
  int32_t shadowDistance;
  int32_t shadowFollowsOpacity;
  int32_t maskOn;
  TxName maskName;
  int32_t maskChosen;
  int32_t screenBlend;
  int32_t startFrame;
  int32_t endFrame;
  ListHeader keyframes;
  int32_t boxValid;
  int16_t boxCorners[8];  // last drawn box in preview pixels: TL, TR, BR, BL
  SplinePath* path;       // rebuilt from the keys, never stored
};

struct Composition {
  // Stored options, in file order.
  uint32_t formatVersion;
  uint32_t storedEffectFrames;  // effect length when the file was written
  int32_t fastPreview;
  int32_t showLayerNumbers;
  int32_t gridOn;
  int32_t sizeGridOn;
  int32_t angleSnapOn;
  int16_t gridStepX, gridStepY;
  int16_t sizeStepX, sizeStepY;
  int32_t angleStep;
  int32_t editMode;
  int32_t selectedLayer;  // stored 0-based positions of the selection
  int32_t selectedKey;
  uint32_t compositionId;
  int32_t backgroundType;  // BackgroundType
  int32_t backgroundFit;   // 1 fill, 2 stretch, 3 tile
  uint32_t tileScale;
  int16_t panX, panY;
  int32_t backgroundClipId;
  TxName backgroundImageName;
  int32_t backgroundImageChosen;
  TxName backgroundAnimName;
  int32_t backgroundAnimChosen;
  uint32_t backgroundColour;
  ListHeader layers;  // first layer is the topmost

  // Run-time state, never stored.
  Layer* currentLayer;
  Keyframe* currentKeyframe;
  int32_t currentFrame;
  int32_t modified;
  uint32_t effectFrames;  // from the host: lengthFields / 2

  // Host facts, gathered when the editor opens or a render is prepared.
  int32_t frameWidth;
  int32_t frameHeight;  // lines of a whole frame, twice a field
  int32_t frameAspect;  // per mille
  int32_t storyboardUse;
  int32_t operatorHandle;
  int32_t effectStartFrame;
  char settingsPath[512];  // relative to KVHOME; empty when there is none
};
