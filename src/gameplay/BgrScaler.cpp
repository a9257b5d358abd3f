/*
 * Sets the object's scale once, at start, from the camera's orthographic size, the screen's aspect
 * and the sprite's world size; a later change of screen size does not rescale it.
 */
#include "gameplay/BgrScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

void BgrScaler::Start() {
    Engine::Camera* camera = Engine::Camera::main();
    auto* sprite = GetComponent<Engine::SpriteRenderer>();
    // The scale stays as it was when something is missing or a size would make a division by zero.
    if (!camera || !sprite || Engine::Screen::height() <= 0) return;
    Engine::Vector2 size = sprite->worldSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    float h = camera->orthographicSize();
    float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    transform().SetLocalScale({h * aspect / size.x, h / size.y, transform().lossyScale().z});
}
