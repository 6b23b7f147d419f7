#include "engine/ui/GUIUtility.h"

#include "engine/ui/GUI.h"

namespace Engine {

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
    // With y down, the standard turn from +x towards +y reads as clockwise on screen.
    const Matrix4x4 about = glm::translate(Matrix4x4(1.f), Vector3(pivot, 0.f)) *
                            glm::rotate(Matrix4x4(1.f), glm::radians(angle), Vector3(0.f, 0.f, 1.f)) *
                            glm::translate(Matrix4x4(1.f), Vector3(-pivot, 0.f));
    GUI::matrix = about * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const Matrix4x4 about = glm::translate(Matrix4x4(1.f), Vector3(pivot, 0.f)) *
                            glm::scale(Matrix4x4(1.f), Vector3(scale, 1.f)) *
                            glm::translate(Matrix4x4(1.f), Vector3(-pivot, 0.f));
    GUI::matrix = about * GUI::matrix;
}

}  // namespace Engine
