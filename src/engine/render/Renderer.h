#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace Engine {

// Something the host draws for a game object (while enabled on an active object), with the materials
// it draws with. The shared materials are the authored ones, possibly drawn by many renderers;
// material() gives this renderer a copy of its own on first use, so that a change through it shows on
// this renderer only.
class Renderer : public Behaviour {
public:
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The first material, cloned for this renderer on the first call (a material is made when there
    // is none).
    const std::shared_ptr<Material>& material();
    // Every material, each cloned for this renderer on the first call.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Drawn after (over) renderers of a lower order in the same sorting layer.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::shared_ptr<Material>& Instantiated(std::size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    // Per slot: the material there is this renderer's own copy.
    std::vector<bool> instantiated_;
    int sortingOrder_ = 0;
};

}  // namespace Engine
