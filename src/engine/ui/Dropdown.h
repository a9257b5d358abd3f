#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Image;
class Text;

// A choice among options. A click opens the list of options (the host draws it); choosing one closes it.
// The caption shows the chosen option. Changing the value calls the change listeners with the new value.
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Removes every option; the value returns to 0.
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; calls the listeners when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Event<int>& onValueChanged() { return onValueChanged_; }

    Text* captionText() const { return captionText_.get(); }
    void SetCaptionText(Text* text) { captionText_ = text; }
    Image* captionImage() const { return captionImage_.get(); }
    void SetCaptionImage(Image* image) { captionImage_ = image; }
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    // The list of options is open.
    bool expanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // Picks an option of the open list (the host's list, or a test) and closes it.
    void Choose(int index);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    int Clamped(int value) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
    Event<int> onValueChanged_;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
};

}  // namespace Engine::UI
