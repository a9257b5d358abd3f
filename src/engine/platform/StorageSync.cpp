#include "engine/platform/StorageSync.h"

namespace Engine {

void StorageChanged() {}

}  // namespace Engine
