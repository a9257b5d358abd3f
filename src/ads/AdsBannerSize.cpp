/*
 * Builds banner sizes, custom ones from two numbers and presets from a name alone.
 */
#include "ads/AdsBannerSize.h"

#include <utility>

namespace Quorvale::Utils {

// These are set during dynamic initialisation, so another file's static initialiser must not rely
// on them.
const AdsBannerSize AdsBannerSize::BANNER("BANNER");
const AdsBannerSize AdsBannerSize::LARGE("LARGE");
const AdsBannerSize AdsBannerSize::RECTANGLE("RECTANGLE");
const AdsBannerSize AdsBannerSize::SMART("SMART");

AdsBannerSize::AdsBannerSize(int width, int height) : width(width), height(height), description("CUSTOM") {}

AdsBannerSize::AdsBannerSize(std::string description) : description(std::move(description)) {}

}  // namespace Quorvale::Utils
