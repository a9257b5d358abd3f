/*
 * Keeps a chosen index within the option list and mirrors it in the caption. Changes to the
 * options or the value end in RefreshShownValue, but only SetValue goes on to call the listeners.
 * A click toggles the open state, which Choose requires.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

int Dropdown::Clamped(int value) const {
    // With three options 5 becomes 2 and -1 becomes 0; with none, every value becomes 0.
    int last = options_.empty() ? 0 : static_cast<int>(options_.size()) - 1;
    return value < 0 ? 0 : (value > last ? last : value);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // A shorter list can lower the value, say from 4 to 1 with two options, without calling the
    // listeners.
    value_ = Clamped(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) options_.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    value = Clamped(value);
    if (value == value_) return;
    value_ = value;
    RefreshShownValue();
    onValueChanged_.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = Clamped(value);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
    if (auto* text = captionText_.get()) text->SetText(shown ? shown->text : "");
    if (auto* image = captionImage_.get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        image->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    if (IsInteractable() && !options_.empty()) expanded_ = true;
}

void Dropdown::Choose(int index) {
    if (!expanded_) return;
    // Closing comes first, so listeners called by SetValue find the list closed, and one that
    // reopens it is not overruled.
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace Engine::UI
