#pragma once

namespace Engine {
class Runtime;
}

// The cross-promotion demo, "CrossPromoDemo": the sample component starts the cross promotion, with
// the plug-in substitute standing in for the Android plug-in unless a host installed another.
void RegisterCrossPromoScene(Engine::Runtime& runtime);
