/*
 * Sets the scale once at start from the camera's size, the screen's proportions and the sprite's
 * size, and leaves it alone without a camera, a sprite or positive sizes.
 */
#include "gameplay/BgrScaler.h"

void BgrScaler::Start() {
    Engine::Camera* camera = Engine::Camera::main();
    auto* sprite = GetComponent<Engine::SpriteRenderer>();
    if (!camera || !sprite || Engine::Screen::height() <= 0) return;
    Engine::Vector2 size = sprite->worldSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    float h = camera->orthographicSize();
    float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    transform().SetLocalScale({h * aspect / size.x, h / size.y, transform().lossyScale().z});
}
