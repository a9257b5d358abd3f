/*
 * Loads images by URL and keeps the results in stores keyed by URL: finished downloads, textures
 * and sprites. A request tries the sprite store, then textures, then kept downloads, and only then
 * starts a transfer through DownloadFileUtil; the answer fills the stores on its way back to the
 * callback. Square sprites share one transfer among their waiters, while full-size sprites can
 * also be read from and saved to PNG files in the persistent folder. The release methods free the
 * engine objects and drop their entries, so that later requests load afresh.
 */
#include "utils/ResourceLoaderManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/platform/ImageConversion.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "utils/FileUtilities.h"

namespace Quorvale::Utils {

namespace {

// A shared pointer does not prove that the texture still exists: DestroyImmediate can end it while
// others hold the pointer.
bool IsLive(const std::shared_ptr<Engine::Texture2D>& tex) {
    return tex && tex->alive();
}

std::shared_ptr<Engine::Sprite> MakeSprite(const std::shared_ptr<Engine::Texture2D>& tex,
                                           const Engine::Rect& rect) {
    return Engine::Sprite::Create(tex, rect, Engine::Vector2(0.5f, 0.5f));
}

}  // namespace

WWW ResourceLoaderManager::GetWWW(const std::string& url) const {
    if (url.empty()) return nullptr;
    auto found = dicResourceLoader.find(url);
    // A kept download with an error counts as absent, so the caller starts a new one.
    if (found == dicResourceLoader.end() || !found->second || !found->second->error().empty()) return nullptr;
    return found->second;
}

void ResourceLoaderManager::AddWWW(const std::string& key, const WWW& w) {
    if (w && w->error().empty()) dicResourceLoader[key] = w;
}

void ResourceLoaderManager::ClearWWW(const std::string& url) {
    dicResourceLoader.erase(url);
}

// The callback may run before this method returns, when a store has the answer, or in a later
// frame. It gets null when the download succeeded but is no image; `error` is for an empty URL or
// a download that failed for good.
void ResourceLoaderManager::DownLoadTexture(const std::string& url, TextureCallback callback,
                                            ErrorCallback error, bool needRetry, int maxRetry, float wait) {
    if (url.empty()) {
        if (error) error();
        return;
    }
    if (auto stored = dicTextureLoader.find(url); stored != dicTextureLoader.end()) {
        if (callback) callback(stored->second);
        return;
    }
    if (WWW download = GetWWW(url)) {
        auto tex = download->texture();
        // A kept download that is not an image is forgotten, and the caller told.
        if (!IsLive(tex)) {
            ClearWWW(url);
            tex = nullptr;
        } else {
            dicTextureLoader[url] = tex;
        }
        if (callback) callback(tex);
        return;
    }
    // Everything is captured by value because the answer comes long after the caller's arguments
    // are gone.
    auto onResult = [this, url, callback, error, needRetry, maxRetry, wait](WWW w) {
        if (w && w->error().empty()) {
            auto tex = w->texture();
            if (tex)
                dicTextureLoader[url] = tex;
            else
                ClearWWW(url);  // not an image: a later request downloads again rather than fail silently
            if (callback) callback(tex);
            return;
        }
        if (!needRetry) {
            if (error) error();
            return;
        }
        if (maxRetry <= 0) {
            if (error) error();
            return;
        }
        // These retries multiply those of DownloadFileUtil. With maxRetry 2 there are up to three
        // rounds of four attempts each, so twelve transfers before `error` is called. With
        // maxRetry 0 the first failed round is final, even if needRetry is true.
        int lowered = maxRetry - 1;
        DownLoadTexture(url, callback, error, true, lowered, wait);
        Engine::Debug::LogError("retry: " + std::to_string(lowered));
    };
    // The 5 allows 50 checks without progress, and the 3 gives four attempts a round. Caching is
    // on, so the finished download is in the store before onResult runs, and ClearWWW there can
    // remove it.
    DownloadFileUtil::Instance().OnDownloadFile(
        url, onResult, [](float) {}, 5, true, 3, wait);
}

void ResourceLoaderManager::DownloadSprite(const std::string& url, SpriteCallback callback) {
    if (url.empty()) return;
    if (auto stored = dicSpriteLoader.find(url); stored != dicSpriteLoader.end()) {
        if (callback) callback(stored->second);
        return;
    }
    // A request for a URL already in flight waits for the same download.
    if (auto waiting = dicWait.find(url); waiting != dicWait.end()) {
        waiting->second.push_back(std::move(callback));
        return;
    }
    // The waiter must be listed before the load starts: a stored texture answers at once, inside
    // the call, and OnSpriteTexture would otherwise find nobody to tell.
    dicWait[url].push_back(std::move(callback));
    // A failed download answers its waiters with no sprite and forgets them, so that a later request
    // tries again.
    DownLoadTexture(
        url, [this, url](std::shared_ptr<Engine::Texture2D> tex) { OnSpriteTexture(url, tex); },
        [this, url] { OnSpriteTexture(url, nullptr); }, true, 0, 0);
}

void ResourceLoaderManager::OnSpriteTexture(const std::string& url,
                                            const std::shared_ptr<Engine::Texture2D>& tex) {
    // The waiters are moved out and their entry erased before any of them is called. A waiter that
    // asks for the same URL again then starts a new request and does not alter the list being
    // walked.
    std::vector<SpriteCallback> waiters;
    if (auto waiting = dicWait.find(url); waiting != dicWait.end()) {
        waiters = std::move(waiting->second);
        dicWait.erase(waiting);
    }
    if (!IsLive(tex)) {
        for (auto& waiter : waiters)
            if (waiter) waiter(nullptr);
        return;
    }

    // Cuts the largest centred square. A 200 × 100 image gives x = 100 - 50 = 50 and the square
    // (50, 0, 100, 100); a 100 × 300 one gives y = 150 - 50 = 100 and (0, 100, 100, 100).
    const int width = tex->width(), height = tex->height();
    Engine::Rect square = height < width
                              ? Engine::Rect(static_cast<float>(width / 2 - height / 2), 0, height, height)
                              : Engine::Rect(0, static_cast<float>(height / 2 - width / 2), width, width);
    auto sprite = MakeSprite(tex, square);
    // Stored before the waiters run, so a repeated request from one of them is served from the
    // store.
    dicSpriteLoader[url] = sprite;
    for (auto& waiter : waiters)
        if (waiter) waiter(sprite);
}

void ResourceLoaderManager::DownloadSpriteDefault(const std::string& url, SpriteCallback callback,
                                                  bool cacheLocal) {
    const std::string file = GetCacheName(url);
    if (url.empty()) return;
    std::string source = url;
    bool isLocal = false;
    // From here on `source` is both what gets loaded and the key in the stores, so a picture read
    // from its local file is kept under the file URL, not the web one.
    if (cacheLocal && CheckExistCacheFile(file)) {
        source = GetPathFileCache(file);
        isLocal = true;
    }
    if (auto stored = dicSpriteLoader.find(source); stored != dicSpriteLoader.end()) {
        if (stored->second && stored->second->alive()) {
            if (callback) callback(stored->second);
            return;
        }
        // A sprite that has been destroyed is forgotten and loaded again.
        dicSpriteLoader.erase(stored);
    }
    auto onTexture = [this, source, file, callback, cacheLocal,
                      isLocal](std::shared_ptr<Engine::Texture2D> tex) {
        if (!IsLive(tex)) {
            if (callback) callback(nullptr);
            return;
        }
        auto sprite = MakeSprite(tex, Engine::Rect(0, 0, tex->width(), tex->height()));
        dicSpriteLoader[source] = sprite;
        // Only a picture that came from the web is written; one read from the local file is
        // already there. A failed save is logged inside the call, so the callback still gets its
        // sprite.
        if (cacheLocal && !isLocal) SaveToLocalCacheFile(*tex, file);
        if (callback) callback(sprite);
    };
    DownLoadTexture(
        source, onTexture,
        [callback] {
            if (callback) callback(nullptr);
        },
        false, 0, 0);
}

// Takes what follows the last slash, backslash or comma: "a/b/cat.jpg" gives "cat.jpg" and
// "a/pic,7" gives "7". Text without a separator is returned whole.
std::string ResourceLoaderManager::GetCacheName(const std::string& url) {
    auto separator = url.find_last_of("\\/,");
    return separator == std::string::npos ? url : url.substr(separator + 1);
}

std::string ResourceLoaderManager::GetCacheFilePath(const std::string& file) {
    std::string path = FileUtilities::GetWritablePath(file);
    // The saved data is PNG whatever the source was, so "cat.jpg" becomes "cat.jpg.png". A name
    // with ".png" anywhere in it is left as it is.
    if (file.find(".png") == std::string::npos) path += ".png";
    return path;
}

void ResourceLoaderManager::SaveToLocalCacheFile(const Engine::Texture2D& tex,
                                                 const std::string& file) const {
    try {
        auto png = Engine::ImageConversion::EncodeToPNG(tex);
        FileUtilities::SaveFile(png, GetCacheFilePath(file), true, false);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Cannot save the image cache " + GetCacheFilePath(file) + ": " + e.what());
    }
}

bool ResourceLoaderManager::CheckExistCacheFile(const std::string& file) const {
    return std::filesystem::exists(GetCacheFilePath(file));
}

// The file URL lets a local picture take the same download path as a remote one.
std::string ResourceLoaderManager::GetPathFileCache(const std::string& file) const {
    return "file://" + GetCacheFilePath(file);
}

void ResourceLoaderManager::FreeAudioAndAssetBundle() {
    // Entries are noted here and erased after the loop, because erasing the current one would
    // break the iteration. If an exception ends the loop early, those already disposed are still
    // removed.
    std::vector<std::string> released;
    try {
        for (auto& [url, w] : dicResourceLoader) {
            if (!w || !w->error().empty()) continue;
            // Remembered before unloading, since it is needed again afterwards to decide on
            // disposal.
            const bool heldBundle = w->holdsAssetBundle();
            if (heldBundle) w->assetBundle()->Unload(true);
            if (heldBundle || url.find(".mp3") != std::string::npos) {
                w->Dispose();
                released.push_back(url);
            }
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Unload Resource Exception:") + e.what());
    }
    for (const auto& url : released) dicResourceLoader.erase(url);
}

// What the download holds is released before the download itself, and the entries go last. If a
// release throws, the error is logged and the entries stay.
void ResourceLoaderManager::DisposeWWW(const std::string& url, const WWW& w) {
    if (!w) return;
    try {
        if (w->holdsAssetBundle()) {
            w->assetBundle()->Unload(false);
        } else if (w->holdsTexture()) {
            Engine::DestroyImmediate(*w->texture());
        }
        w->Dispose();
        dicSpriteLoader.erase(url);
        dicTextureLoader.erase(url);
        dicResourceLoader.erase(url);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Unload Resource Exception:" + url + " " + e.what());
    }
}

void ResourceLoaderManager::FreeMemory() {
    try {
        for (auto& [url, w] : dicResourceLoader) {
            if (!w) continue;
            if (w->holdsAssetBundle()) w->assetBundle()->Unload(true);
            if (w->holdsAudioClip()) w->GetAudioClip()->UnloadAudioData();
            if (w->holdsTexture()) Engine::DestroyImmediate(*w->texture());
            w->Dispose();
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Unload Resource Exception:") + e.what());
    }
    // The stores are emptied even when an exception cut the loop short, so no later request gets
    // an object that was freed. dicWait is left alone: downloads still running have waiters to
    // answer.
    dicSpriteLoader.clear();
    dicTextureLoader.clear();
    dicResourceLoader.clear();
}

void ResourceLoaderManager::RemoveTexture(const std::string& key) {
    try {
        auto stored = dicTextureLoader.find(key);
        if (stored == dicTextureLoader.end() || !IsLive(stored->second)) return;
        Engine::DestroyImmediate(*stored->second);
        dicTextureLoader.erase(stored);
        // The kept download must go too, or the next request would take its texture from there and
        // get the one just destroyed.
        dicResourceLoader.erase(key);
    } catch (const std::exception&) {
        Engine::Debug::LogError("Unload Resource Not Find");
    }
}

}  // namespace Quorvale::Utils
