#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws a deformable mesh: its blend shapes mixed in by a weight each (0 to 100, as authored).
class SkinnedMeshRenderer final : public Renderer {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    // Weights start at 0 for every blend shape of the new mesh.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // 0 for an index that is not one of the mesh's blend shapes.
    float GetBlendShapeWeight(int index) const;
    // Ignored for an index that is not one of the mesh's blend shapes.
    void SetBlendShapeWeight(int index, float weight);

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<float> weights_;
};

}  // namespace Engine
