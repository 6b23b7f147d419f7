#pragma once

namespace Engine {

// What a class header needs to declare `static void Describe(TypeInfo<T>& t);`. The file that defines
// Describe includes engine/reflect/TypeInfo.h (or engine/core/RefField.h for `Ref<T>` fields).
template <class T>
class TypeInfo;

}  // namespace Engine
