#pragma once

// Where the network places a banner.
enum class IronSourceBannerPosition { TOP = 1, BOTTOM = 2 };

// A banner's size in the network's banner units.
class IronSourceBannerSize {
public:
    IronSourceBannerSize(int width, int height) : width_(width), height_(height) {}

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    int width_;
    int height_;
};
