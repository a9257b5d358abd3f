#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace Engine::UI {

// Sets the scale factor of the canvas on its object: constant, or scaled so that a layout made for the
// reference resolution fits the screen (matching the width, the height or a blend of both).
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 matches the width, 1 the height; between, a logarithmic blend.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    // The canvas's scale factor on a screen of this size in pixels.
    float ScaleFactorFor(const Vector2& screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

}  // namespace Engine::UI
