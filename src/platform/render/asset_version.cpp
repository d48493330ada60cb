#include "platform/render/asset_version.h"

namespace kb {

uint64_t NextAssetVersion() {
  // Assets are made and changed on the main thread only.
  static uint64_t next = 0;
  return ++next;
}

}  // namespace kb
