// Opening and closing animations of the media library.
#include <cstdio>
#include <new>
#include <string>

#include "host/tx.h"
#include "tx/media_path.h"

struct TxAnim {
  std::string file;
};

TxAnim* txOpenAnim(const TxName* name, void*) {
  std::string file;
  if (!hostMediaFile(name, &file)) return nullptr;
  FILE* f = std::fopen(file.c_str(), "rb");  // reading is all an animation needs
  if (!f) return nullptr;
  std::fclose(f);
  return new (std::nothrow) TxAnim{file};
}

int32_t txCloseAnim(TxAnim* anim, void*) {
  if (!anim) return -1;
  delete anim;
  return 0;
}
