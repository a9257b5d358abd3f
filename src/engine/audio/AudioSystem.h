#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Runtime.h"

namespace Engine {

class AudioSource;

// The audio of a runtime: the backend that plays the voices (a virtual one unless the host plugs its
// own) and the live sources. In step 5 of each frame the backend advances by the real frame time and
// sources forget the one-shots that have ended.
class AudioSystem final : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // The host's device. Every source is stopped first: voices do not move between backends.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void AfterRoutines() override;

    // Sources join and leave as they are attached and detached.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    std::unique_ptr<AudioBackend> backend_;
    ComponentList<AudioSource> sources_;
};

}  // namespace Engine
