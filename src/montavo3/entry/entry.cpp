// The two exported entry points: the tag list and the dispatch of action codes.
#include <exception>

#include "entry/actions.h"
#include "lifecycle/host_facts.h"
#include "montavo3.h"
#include "operator.h"
#include "operator_log.h"

namespace {

const char kRevision[] = "montavo3 operator, settings format 8";

struct OperatorVersion {
  uint16_t major;
  uint16_t minor;
  uint32_t build;
};
const OperatorVersion kVersion = {4, 11, 3};

// The table and the objects it points to have static storage, so the pointer that GetOperatorInfo
// returns stays valid while the module is loaded.
const OperatorTag kTags[] = {
    {0x4F504500, 0x00401028},
    {0x4F504501, 1},
    {0x4F504510, reinterpret_cast<uintptr_t>(kRevision)},
    {0x4F504503, reinterpret_cast<uintptr_t>(&OperatorAction)},
    {0x4F50450D, 2},
    {0x4F50450E, 2},
    {0x4F504504, reinterpret_cast<uintptr_t>(&kVersion)},
    {0, 0},
};

// Calls takeHostHome ahead of every action code, then hands the one shared state to the action's
// handler.
int32_t dispatch(OperatorState* state, const OperatorContext* context) {
  takeHostHome(state);
  switch (context->action) {
    case kActionBeginRender: return beginRenderAction(state, context);
    case kActionEndRender: return endRenderAction(state);
    case kActionRenderField: return renderFieldAction(state, context);
    case kActionEdit: return editAction(state, context);
    case kActionDeleteSettings: return deleteSettingsAction(state, context);
    // With the flag cleared, later render actions take the ordinary render path again instead of
    // the one for an open editor.
    case kActionReset:
      state->module.editorOpen = 0;
      return 0;
    default:
      return 0;  // 5 and unknown codes: nothing to do
  }
}

}  // namespace

// The state is constructed at the first call and shared by every later action, so what one action
// leaves in it is seen by the next.
OperatorState& operatorState() {
  static OperatorState state;
  return state;
}

extern "C" __attribute__((visibility("default"))) const OperatorTag* GetOperatorInfo() {
  return kTags;
}

extern "C" __attribute__((visibility("default"))) int32_t OperatorAction(
    const OperatorContext* context) {
  // Checked before anything else because both the dispatch and the error logs read
  // context->action.
  if (!context) {
    MO3_ERROR("action without a context");
    return -1;
  }
  // No exception may cross the C interface into the host, so each one is logged with its action
  // code and turned into -1.
  try {
    return dispatch(&operatorState(), context);
  } catch (const std::exception& e) {
    MO3_ERROR("action %u failed: %s", context->action, e.what());
  } catch (...) {
    MO3_ERROR("action %u failed", context->action);
  }
  return -1;
}
