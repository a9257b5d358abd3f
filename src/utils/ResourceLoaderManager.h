#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "utils/DownloadFileUtil.h"
#include "utils/SingletonMono.h"

namespace Quorvale::Utils {

// Keeps the downloads, textures and sprites of the run in memory by URL, turns downloads into textures
// and sprites, keeps PNG copies of downloaded images in the persistent data folder, and frees what it
// holds on request. Main thread only.
class ResourceLoaderManager : public Singleton<ResourceLoaderManager> {
public:
    using TextureCallback = std::function<void(std::shared_ptr<Engine::Texture2D>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    using ErrorCallback = std::function<void()>;

    // Finished downloads without error, kept for reuse.
    std::map<std::string, WWW> dicResourceLoader;
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> dicTextureLoader;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> dicSpriteLoader;
    // DownloadSprite requests whose download is in flight: every callback waiting for the URL.
    std::map<std::string, std::vector<SpriteCallback>> dicWait;

    std::map<std::string, WWW>& GetLoader() { return dicResourceLoader; }
    WWW GetWWW(const std::string& url) const;
    void AddWWW(const std::string& key, const WWW& w);
    void ClearWWW(const std::string& url);

    // `callback` gets the texture, or null when the download is not an image (which is then not kept).
    // A failed download calls `error` (after `maxRetry` retries with `needRetry`).
    void DownLoadTexture(const std::string& url, TextureCallback callback, ErrorCallback error = nullptr,
                         bool needRetry = false, int maxRetry = 3, float wait = 0);
    // A square sprite cut from the centre of the image. Every callback waiting for the URL is called,
    // with null when the download failed or is not an image.
    void DownloadSprite(const std::string& url, SpriteCallback callback);
    // A sprite of the whole image (null on failure); with `cacheLocal` the image is kept as a PNG file
    // and read from it the next time.
    void DownloadSpriteDefault(const std::string& url, SpriteCallback callback, bool cacheLocal);

    void SaveToLocalCacheFile(const Engine::Texture2D& tex, const std::string& file) const;
    bool CheckExistCacheFile(const std::string& file) const;
    std::string GetPathFileCache(const std::string& file) const;
    // The cache name of a URL: its last piece once "\", "/" and "," all separate pieces.
    static std::string GetCacheName(const std::string& url);
    // The cache file of cache name `file`.
    static std::string GetCacheFilePath(const std::string& file);

    void FreeAudioAndAssetBundle();
    void DisposeWWW(const std::string& url, const WWW& w);
    void FreeMemory();
    void RemoveTexture(const std::string& key);

private:
    void OnSpriteTexture(const std::string& url, const std::shared_ptr<Engine::Texture2D>& tex);
};

}  // namespace Quorvale::Utils
