// The two entry points the host calls, and the record it passes with every action.
#pragma once

#include <cstdint>

enum OperatorActionCode : uint16_t {
  kActionBeginRender = 1,
  kActionEndRender = 2,
  kActionRenderField = 3,
  kActionEdit = 4,
  kActionDeleteSettings = 6,
  kActionReset = 7,
};

constexpr uint32_t kFlagPreviewSize = 1u << 0;   // action 3: a field at the host's preview size
constexpr uint32_t kFlagFieldParity = 1u << 1;   // action 3: parity of the field to cut
constexpr uint32_t kFlagNoDeinterlace = 1u << 8; // source clip frames are not de-interlaced

// Passed by address with every action; the operator only reads it.
struct OperatorContext {
  uint16_t action;
  uint16_t unused0;
  uint32_t flags;
  uint32_t lengthFields;    // effect length in fields
  uint32_t fieldNumber;     // action 3: field to render, from the effect's start
  int32_t operatorHandle;   // the host's identifier of this operator instance
  uint8_t unused1[28];
  int32_t sceneField;       // 0 when the operator is a long effect on the storyboard
};
static_assert(sizeof(OperatorContext) == 52, "host record layout");

struct OperatorTag {
  uint32_t tag;
  uintptr_t value;
};

extern "C" {
const OperatorTag* GetOperatorInfo();
int32_t OperatorAction(const OperatorContext* context);
}
