/*
 * Keeps one weight per blend shape of the current mesh, and checks each index against that list
 * rather than against the mesh.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Without a mesh the list is empty, so every index then reads as 0 and every write is ignored.
    weights_.assign(mesh_ ? static_cast<std::size_t>(mesh_->blendShapeCount()) : 0, 0.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return;
    weights_[static_cast<std::size_t>(index)] = weight;
}

}  // namespace Engine
