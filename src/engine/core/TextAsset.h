#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace Engine {

// A text the build carries (the build settings JSON, say), set on a component's field by the scene
// builder. Its name is the file name without the extension.
class TextAsset final : public Object {
public:
    TextAsset(std::string name, std::string text) : Object(std::move(name)), text_(std::move(text)) {}

    // The whole file as a text asset named after it; null, with an error in the engine log, when the
    // file cannot be read.
    static std::shared_ptr<TextAsset> Load(const std::string& path);

    const std::string& text() const { return text_; }
    std::string_view bytes() const { return text_; }

protected:
    void ReleaseAsset() override { std::string().swap(text_); }

private:
    std::string text_;
};

}  // namespace Engine
