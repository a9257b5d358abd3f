#pragma once

namespace Testing {

// A full disk for the settings store, without a small file system (which needs root): while it lives,
// SQLite's default file layer is one that passes everything to the real one, except that writes and
// growth fail as on a full disk while it is set full, and so does creating a file (the store's log). Main
// thread only; one at a time.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFull(bool full);
    // How many writes were refused.
    int refused() const;
};

}  // namespace Testing
