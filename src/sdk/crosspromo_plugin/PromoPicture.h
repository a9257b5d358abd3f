#pragma once
#include <memory>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace Sdk {

// The picture of a promoted app, drawn from its name: a two-colour gradient with a mole peeking out of
// a hole, its colours picked by the name, so that every app has its own and the same one each time.
class PromoPicture {
public:
    static std::shared_ptr<Engine::Texture2D> Draw(std::string_view appName, int size = 256);
};

}  // namespace Sdk
