#include "screens/CosmeticRandom.h"

#include "engine/Engine.h"

namespace {

// One per runtime, made on first use.
struct CosmeticStream {
    // Another seed than the game's stream, which starts from the run's seed itself.
    Engine::RandomStream stream{Engine::Runtime::Current().seed() ^ 0x9e3779b9u};
};

}  // namespace

float CosmeticRandom::Range(float min, float max) {
    return Engine::Runtime::Current().Service<CosmeticStream>().stream.Range(min, max);
}
