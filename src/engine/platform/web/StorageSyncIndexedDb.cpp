#include <emscripten.h>

#include "engine/platform/StorageSync.h"

namespace Engine {

// The file system belongs to the page's main thread, whichever thread wrote.
void StorageChanged() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module["molehopSyncPersistentFolder"]) Module["molehopSyncPersistentFolder"]();
    });
}

}  // namespace Engine
