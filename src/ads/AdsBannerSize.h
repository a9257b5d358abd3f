#pragma once
#include <string>

namespace Quorvale::Utils {

// A banner's size: a custom width and height, or one of the named presets (width and height 0).
class AdsBannerSize {
public:
    AdsBannerSize() = default;
    AdsBannerSize(int width, int height);
    explicit AdsBannerSize(std::string description);

    const std::string& Description() const { return description; }
    int Width() const { return width; }
    int Height() const { return height; }

    static const AdsBannerSize BANNER;
    static const AdsBannerSize LARGE;
    static const AdsBannerSize RECTANGLE;
    static const AdsBannerSize SMART;

private:
    int width = 0;
    int height = 0;
    std::string description;
};

}  // namespace Quorvale::Utils
