/*
 * Renders posed models into the cells of one shared image with a small orthographic rasteriser. A
 * draw takes the world matrix of each node, turns the triangles into the camera's frame and gives
 * each one a flat colour; only then, once the whole extent is known, does it scale them to the
 * cell and fill pixels against a depth buffer. Image and depth persist between draws, so drawing
 * twice into one cell merges the two by depth, each at its own scale.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/assetgen/ModelPose.h"

namespace Assetgen {

ContactSheet::ContactSheet(int columns, int rows, int cellSize, Vector4 background)
    : cell(cellSize),
      canvas(columns * cellSize, rows * cellSize, background),
      depth(static_cast<size_t>(columns * cellSize * rows * cellSize), std::numeric_limits<float>::max()) {}

void ContactSheet::Draw(const ModelData& model, const std::string& clip, float time, int column, int row,
                        float yaw, float pitch) {
    const std::vector<Engine::Matrix4x4> world = ModelPose::WorldMatrices(model, clip, time);
    // A camera to the front-left, 25 degrees above; +X right, +Z forward in the game's frame.
    const Engine::Matrix4x4 view =
        glm::rotate(Engine::Matrix4x4(1.f), glm::radians(pitch), Vector3(1.f, 0.f, 0.f)) *
        glm::rotate(Engine::Matrix4x4(1.f), glm::radians(yaw), Vector3(0.f, 1.f, 0.f));
    // The light is fixed in world space, not tied to the camera, so a surface keeps its brightness
    // when yaw or pitch changes.
    const Vector3 light = glm::normalize(Vector3(-0.4f, 0.8f, 0.45f));
    struct Tri {
        Vector3 p[3];
        Vector3 colour;
    };
    std::vector<Tri> tris;
    Vector3 lo(1e9f), hi(-1e9f);
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        if (model.nodes[n].mesh < 0)
            continue;
        const MeshData& mesh = model.meshes[static_cast<size_t>(model.nodes[n].mesh)];
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Tri t;
            Vector3 worldP[3];
            for (int k = 0; k < 3; ++k) {
                worldP[k] =
                    Vector3(world[n] *
                            Engine::Vector4(mesh.positions[mesh.indices[i + static_cast<size_t>(k)]], 1.f));
                t.p[k] = Vector3(view * Engine::Vector4(worldP[k], 1.f));
                lo = glm::min(lo, t.p[k]);
                hi = glm::max(hi, t.p[k]);
            }
            const Vector3 normal = glm::normalize(glm::cross(worldP[1] - worldP[0], worldP[2] - worldP[0]));
            // Brightness runs from 0.45 facing away to 1.0 facing the light. The normal follows
            // the vertex order, so reversed winding darkens a lit face.
            const float lit = 0.45f + 0.55f * std::max(0.f, glm::dot(normal, light));
            t.colour = mesh.colors[mesh.indices[i]] * lit;
            tris.push_back(t);
        }
    }
    if (tris.empty())
        return;
    // Fit the model's extent into the cell with a margin; screen y grows downwards.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y) * 1.1f;
    // With a 200 pixel cell and a largest side of 4 units, extent is 4.4 and scale about 45.5, so
    // the model spans 182 pixels and leaves 9 on either side.
    const float scale = static_cast<float>(cell) / extent;
    const Vector3 centre = (lo + hi) * 0.5f;
    const float ox = static_cast<float>(column * cell) + static_cast<float>(cell) * 0.5f;
    const float oy = static_cast<float>(row * cell) + static_cast<float>(cell) * 0.5f;
    for (const Tri& t : tris) {
        Engine::Vector2 s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = {ox + (t.p[k].x - centre.x) * scale, oy - (t.p[k].y - centre.y) * scale};
        // Twice the signed area on screen. Dividing the weights below by it cancels the sign, so
        // both windings are filled; triangles seen edge-on are skipped to avoid dividing by almost
        // zero.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        if (std::abs(area) < 1e-8f)
            continue;
        // The bounds are clamped to the cell, so nothing spills into its neighbours. The column
        // and row must themselves lie inside the grid, because the pixel index relies on them.
        const int x0 =
            std::max(column * cell, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int x1 = std::min((column + 1) * cell - 1,
                                static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int y0 = std::max(row * cell, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int y1 =
            std::min((row + 1) * cell - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                const float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                const float w2 = 1.f - w0 - w1;
                if (w0 < 0.f || w1 < 0.f || w2 < 0.f)
                    continue;
                const float z = w0 * t.p[0].z + w1 * t.p[1].z + w2 * t.p[2].z;
                float& d = depth[static_cast<size_t>(y * canvas.width() + x)];
                // Smaller z is nearer to the viewer, and on a tie the first triangle drawn keeps
                // the pixel.
                if (z >= d)
                    continue;
                d = z;
                canvas.At(x, y) = Vector4(t.colour, 1.f);
            }
    }
}

}  // namespace Assetgen
