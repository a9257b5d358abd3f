#pragma once
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace Testing {

// A screen of 1000 × 2000 pixels with one root canvas over it; widgets at anchored positions from its
// centre, in layout units.
class UiTest : public EngineTest {
protected:
    bool screenSet_ = (Engine::Screen::SetResolution(1000, 2000), true);
    Engine::UI::Canvas& canvas = MakeCanvas("Canvas");

    Engine::UI::Canvas& MakeCanvas(const std::string& name) {
        return Engine::GameObject::Create(name).AddComponent<Engine::UI::Canvas>();
    }
    // An image of `size` at `position` under `parent` (the canvas by default).
    Engine::UI::Image& MakeImage(const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                                 Engine::Transform* parent = nullptr) {
        auto& object = Engine::GameObject::Create(name, parent ? parent : &canvas.transform());
        auto& image = object.AddComponent<Engine::UI::Image>();
        image.rectTransform().SetSizeDelta(size);
        image.rectTransform().SetAnchoredPosition(position);
        return image;
    }
    Engine::UI::Button& MakeButton(const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                                   Engine::Transform* parent = nullptr) {
        auto& image = MakeImage(name, position, size, parent);
        return image.gameObject().AddComponent<Engine::UI::Button>();
    }
    // Screen pixels of a point given from the canvas centre in layout units (canvas scale 1).
    static Engine::Vector2 Screen(float x, float y) { return {500.0f + x, 1000.0f + y}; }

    // A real press through the input: down in one frame, up in the next.
    void Tap(Engine::Vector2 screenPoint) {
        auto& input = runtime().System<Engine::InputSystem>();
        input.PressPointer(screenPoint);
        input.ReleasePointer();
        StepFrames(2);
    }
    Engine::UI::EventSystem& events() { return Engine::UI::EventSystem::current(); }
};

}  // namespace Testing
