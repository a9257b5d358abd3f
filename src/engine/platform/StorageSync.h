#pragma once

namespace Engine {

// Called after each committed write to the persistent data folder that must survive the program being
// killed (the settings store's). On a PC the write is on the disk already and this does nothing
// (StorageSync.cpp). In a page the folder is Emscripten's IndexedDB file system, a copy in memory that
// reaches the browser's database only when synchronised: this asks the page to synchronise
// (web/StorageSyncIndexedDb.cpp, web/PersistentFolder.js).
void StorageChanged();

}  // namespace Engine
