#include "engine/platform/JavaObject.h"

#include "engine/platform/JniScope.h"

namespace Engine {

bool JavaObject::CallVoid(std::string_view method, const std::vector<JavaArg>& args) const {
    if (!ref)
        return false;
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return false;
    JNIEnv* env = jni.Env();
    auto self = static_cast<jobject>(ref.Get());
    jclass type = env->GetObjectClass(self);
    const std::string name = JniScope::JniName(method);
    const std::string signature = JavaArg::MethodSignature(args);
    jmethodID id = env->GetMethodID(type, name.c_str(), signature.c_str());
    if (jni.Threw() || !id || !jni.IsPublic(type, id, false))
        return false;
    std::vector<jvalue> values;
    if (!jni.Marshal(args, values))
        return false;
    env->CallVoidMethodA(self, id, values.data());
    return !jni.Threw();
}

JavaObject JavaObject::CallObject(std::string_view method, const std::vector<JavaArg>& args,
                                  std::string_view result) const {
    if (!ref)
        return {};
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return {};
    JNIEnv* env = jni.Env();
    auto self = static_cast<jobject>(ref.Get());
    jclass type = env->GetObjectClass(self);
    const std::string name = JniScope::JniName(method);
    const std::string signature = JniScope::JniName(JavaArg::MethodSignature(args, result));
    jmethodID id = env->GetMethodID(type, name.c_str(), signature.c_str());
    if (jni.Threw() || !id || !jni.IsPublic(type, id, false))
        return {};
    std::vector<jvalue> values;
    if (!jni.Marshal(args, values))
        return {};
    jobject value = env->CallObjectMethodA(self, id, values.data());
    if (jni.Threw())
        return {};
    return JavaObject(jni.Keep(value));
}

}  // namespace Engine
