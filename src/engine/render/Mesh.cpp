/*
 * Builds the primitive meshes and gives checked access to blend shapes. CreatePrimitive makes an
 * empty mesh and hands it to a builder, which appends vertices through AddVertex and then joins
 * them with triangles by index. Builders note the vertex count before they start and offset their
 * indices by it, so several parts can go into one mesh, as the cube's six faces and the cylinder's
 * wall and caps do. Triangles are wound clockwise seen from the side their normals point to.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Appends to all three arrays together, so one index is valid in each of them; the index returned
// is that of the new vertex. Colours are left empty.
std::uint32_t AddVertex(Mesh& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv) {
    mesh.vertices().push_back(position);
    mesh.normals().push_back(normal);
    mesh.uv().push_back(uv);
    return static_cast<std::uint32_t>(mesh.vertices().size() - 1);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.triangles().insert(mesh.triangles().end(), {a, b, c});
}

// A flat grid of `segments` × `segments` cells facing `normal`. Seen from its front, `up` points up and
// cross(normal, up) to the right; texture coordinates run from (0, 0) bottom-left to (1, 1) top-right.
void AddGrid(Mesh& mesh, const Vector3& center, const Vector3& normal, const Vector3& up, float size,
             int segments) {
    // For the quad, normal (0, 0, -1) and up (0, 1, 0) give right = (1, 0, 0). Swapping the
    // operands would mirror the grid and turn its winding round.
    Vector3 right = glm::cross(normal, up);
    auto first = static_cast<std::uint32_t>(mesh.vertices().size());
    // A row has one more vertex than it has cells: the plane's 10 segments make 11 × 11 = 121
    // vertices and 200 triangles.
    int side = segments + 1;
    for (int row = 0; row <= segments; ++row) {
        for (int column = 0; column <= segments; ++column) {
            Vector2 uv(static_cast<float>(column) / segments, static_cast<float>(row) / segments);
            Vector3 position = center + right * ((uv.x - 0.5f) * size) + up * ((uv.y - 0.5f) * size);
            AddVertex(mesh, position, normal, uv);
        }
    }
    for (int row = 0; row < segments; ++row) {
        for (int column = 0; column < segments; ++column) {
            // With 10 segments, row 2 and column 3 give first + 25, and the vertex above it is
            // first + 36.
            std::uint32_t bottomLeft = first + row * side + column;
            std::uint32_t bottomRight = bottomLeft + 1;
            std::uint32_t topLeft = bottomLeft + side;
            std::uint32_t topRight = topLeft + 1;
            AddTriangle(mesh, bottomLeft, topLeft, topRight);
            AddTriangle(mesh, bottomLeft, topRight, bottomRight);
        }
    }
}

// Each face gets its own four vertices, 24 in all, because a corner shared between faces could
// hold only one normal. The second vector must be perpendicular to the first, so the top and
// bottom faces cannot use the y axis as their up.
void BuildCube(Mesh& mesh) {
    const Vector3 faces[6][2] = {
        {Vectors::forward, Vectors::up}, {Vectors::back, Vectors::up},    {Vectors::right, Vectors::up},
        {Vectors::left, Vectors::up},    {Vectors::up, Vectors::forward}, {Vectors::down, Vectors::back},
    };
    for (const auto& face : faces) AddGrid(mesh, face[0] * 0.5f, face[0], face[1], 1.0f, 1);
}

constexpr int kRoundSegments = 24;
constexpr int kSphereRings = 16;

// A point of a unit circle in the x-z plane at angle `segment` of kRoundSegments.
Vector3 CircleDirection(int segment) {
    // Steps of 15 degrees: segment 0 points along +x and segment 6 along +z. Segment 24 comes back
    // to segment 0's direction, which gives the seam its second vertex.
    float angle = 2.0f * Mathf::PI * segment / kRoundSegments;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// Rings of vertices from top to bottom, kRoundSegments + 1 each (the seam is doubled for the
// texture); quads between neighbouring rings, skipping the triangles that close up at a pole.
void AddRingStrip(Mesh& mesh, std::uint32_t first, int rings, bool poles) {
    // `rings` counts rows of vertices, so there is one band of quads fewer than that.
    const int side = kRoundSegments + 1;
    for (int ring = 0; ring < rings - 1; ++ring) {
        for (int segment = 0; segment < kRoundSegments; ++segment) {
            std::uint32_t topLeft = first + ring * side + segment;
            std::uint32_t topRight = topLeft + 1;
            std::uint32_t bottomLeft = topLeft + side;
            std::uint32_t bottomRight = bottomLeft + 1;
            // In the first band of a sphere the two top corners are the same point, and in the
            // last band the two bottom ones are, so one triangle of each quad there has no area.
            // The sphere keeps 16 * 24 * 2 - 48 = 720 triangles.
            if (!poles || ring > 0) AddTriangle(mesh, bottomLeft, topLeft, topRight);
            if (!poles || ring < rings - 2) AddTriangle(mesh, bottomLeft, topRight, bottomRight);
        }
    }
}

void BuildSphere(Mesh& mesh) {
    auto first = static_cast<std::uint32_t>(mesh.vertices().size());
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        // The angle runs from 0 at the top pole to PI at the bottom one; ring 8 is the equator,
        // with y = 0 and v = 0.5.
        float polar = Mathf::PI * ring / kSphereRings;
        for (int segment = 0; segment <= kRoundSegments; ++segment) {
            Vector3 around = CircleDirection(segment);
            Vector3 normal(around.x * std::sin(polar), std::cos(polar), around.z * std::sin(polar));
            Vector2 uv(static_cast<float>(segment) / kRoundSegments,
                       1.0f - static_cast<float>(ring) / kSphereRings);
            AddVertex(mesh, normal * 0.5f, normal, uv);
        }
    }
    AddRingStrip(mesh, first, kSphereRings + 1, true);
}

void AddCap(Mesh& mesh, float y, const Vector3& normal) {
    // The cap has its own rim vertices instead of the wall's: the normals differ, which keeps the
    // edge sharp.
    std::uint32_t center = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int segment = 0; segment <= kRoundSegments; ++segment) {
        Vector3 around = CircleDirection(segment);
        AddVertex(mesh, around * 0.5f + Vector3(0.0f, y, 0.0f), normal,
                  {0.5f + around.x * 0.5f, 0.5f + around.z * 0.5f});
    }
    for (int segment = 0; segment < kRoundSegments; ++segment) {
        // The rim has kRoundSegments + 1 vertices, so here + 1 exists for the last segment as
        // well.
        std::uint32_t here = center + 1 + segment;
        // Counter-clockwise around +y seen from above is clockwise seen from below, and vice versa.
        if (normal.y > 0.0f)
            AddTriangle(mesh, center, here + 1, here);
        else
            AddTriangle(mesh, center, here, here + 1);
    }
}

void BuildCylinder(Mesh& mesh) {
    auto first = static_cast<std::uint32_t>(mesh.vertices().size());
    // The top ring comes first because AddRingStrip expects rings from top to bottom.
    for (float y : {1.0f, -1.0f}) {
        for (int segment = 0; segment <= kRoundSegments; ++segment) {
            Vector3 around = CircleDirection(segment);
            Vector2 uv(static_cast<float>(segment) / kRoundSegments, y > 0.0f ? 1.0f : 0.0f);
            AddVertex(mesh, around * 0.5f + Vector3(0.0f, y, 0.0f), around, uv);
        }
    }
    AddRingStrip(mesh, first, 2, false);
    AddCap(mesh, 1.0f, Vectors::up);
    AddCap(mesh, -1.0f, Vectors::down);
}

const char* NameOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the enum; CreatePrimitive then returns a mesh without
    // vertices.
    return "Mesh";
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>(NameOf(type));
    switch (type) {
        case PrimitiveType::Sphere:
            BuildSphere(*mesh);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(*mesh);
            break;
        case PrimitiveType::Cube:
            BuildCube(*mesh);
            break;
        case PrimitiveType::Plane:
            AddGrid(*mesh, Vectors::zero, Vectors::up, Vectors::forward, 10.0f, 10);
            break;
        case PrimitiveType::Quad:
            AddGrid(*mesh, Vectors::zero, Vectors::back, Vectors::up, 1.0f, 1);
            break;
    }
    return mesh;
}

// Swapping with a temporary hands the storage to it and frees it at once, where clear() would keep
// the capacity. The mesh stays usable, but empty.
void Mesh::ReleaseAsset() {
    std::vector<Vector3>().swap(vertices_);
    std::vector<Vector3>().swap(normals_);
    std::vector<Vector2>().swap(uv_);
    std::vector<Color>().swap(colors_);
    std::vector<std::uint32_t>().swap(triangles_);
    std::vector<BlendShape>().swap(blendShapes_);
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. The reference
    // returned lasts only until the list of shapes changes.
    if (index < 0 || index >= blendShapeCount())
        throw std::out_of_range("Blend shape index " + std::to_string(index) + " is out of range for mesh '" +
                                name() + "' with " + std::to_string(blendShapeCount()) + " blend shapes");
    return blendShapes_[static_cast<std::size_t>(index)].name;
}

// When names repeat, the shape added first is found.
int Mesh::GetBlendShapeIndex(const std::string& name) const {
    for (std::size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Appending leaves the indices of earlier shapes unchanged; the new shape's index is the previous
// blendShapeCount().
void Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices) {
    blendShapes_.push_back({std::move(name), std::move(deltaVertices)});
}

const std::vector<Vector3>& Mesh::GetBlendShapeDeltas(int index) const {
    GetBlendShapeName(index);  // checks the index
    return blendShapes_[static_cast<std::size_t>(index)].deltaVertices;
}

}  // namespace Engine
