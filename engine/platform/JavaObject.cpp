/*
 * Calls instance methods of a held object. Both calls test the handle, open a JniScope, let
 * PrepareCall find the method and fill the argument values, then call and check for an exception.
 * CallObject also passes its result through Keep into a new handle.
 */
#include "engine/platform/JavaObject.h"

#include "engine/platform/JniScope.h"

namespace Engine {

bool JavaObject::CallVoid(std::string_view method, const std::vector<JavaArg>& args) const {
    if (!ref)
        return false;
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return false;
    auto self = static_cast<jobject>(ref.Get());
    std::vector<jvalue> values;
    // The lookup uses the object's runtime class, so it also reaches methods that a subclass adds
    // to the declared field type.
    jmethodID id = jni.PrepareCall(jni.Env()->GetObjectClass(self), method, args, "V", false, values);
    if (!id)
        return false;
    jni.Env()->CallVoidMethodA(self, id, values.data());
    return !jni.Threw();
}

JavaObject JavaObject::CallObject(std::string_view method, const std::vector<JavaArg>& args,
                                  std::string_view result) const {
    if (!ref)
        return {};
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return {};
    auto self = static_cast<jobject>(ref.Get());
    std::vector<jvalue> values;
    jmethodID id = jni.PrepareCall(jni.Env()->GetObjectClass(self), method, args, result, false, values);
    if (!id)
        return {};
    jobject value = jni.Env()->CallObjectMethodA(self, id, values.data());
    if (jni.Threw())
        return {};
    return JavaObject(jni.Keep(value));
}

}  // namespace Engine
