#pragma once
#include "utils/SingletonMono.h"

namespace Quorvale::CrossPromotion {

// The cross-promotion toolkit's own plain singleton: the same rule as Utils::Singleton, its own instance.
struct CrossPromotionTag;
template <class T>
using Singleton = Utils::BasicSingleton<T, CrossPromotionTag>;

}  // namespace Quorvale::CrossPromotion
