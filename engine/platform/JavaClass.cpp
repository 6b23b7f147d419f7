/*
 * Reads static fields, makes objects and calls static methods of a held class through JNI. The
 * methods share one path: refuse an empty handle, open a JniScope on the VM stored with the
 * reference, look the member up by name and signature, use it, and check for a Java exception.
 * Object results leave through Keep; a failure becomes an empty handle, nullopt or false.
 */
#include "engine/platform/JavaClass.h"

#include "engine/platform/JniScope.h"

namespace Engine {

namespace {

// Accepts "Landroid/app/Activity;" and arrays such as "[I", but refuses a primitive "I", a bare
// "L;" or a lone "[". The size tests come first because front() and back() need a non-empty view.
bool IsObjectType(std::string_view type) {
    return (type.size() > 2 && type.front() == 'L' && type.back() == ';') ||
           (type.size() > 1 && type.front() == '[');
}

// The static field `name` of `type` read as an object: a local reference, or null.
jobject ReadStaticObject(const JniScope& jni, jclass owner, std::string_view name, std::string_view type) {
    JNIEnv* env = jni.Env();
    jfieldID id =
        env->GetStaticFieldID(owner, JniScope::JniName(name).c_str(), JniScope::JniName(type).c_str());
    // A missing field raises an exception, and the read below must not run with one pending or
    // with a null id.
    if (jni.Threw() || !id)
        return nullptr;
    jobject value = env->GetStaticObjectField(owner, id);
    if (jni.Threw())
        return nullptr;
    return value;
}

}  // namespace

JavaObject JavaClass::GetStaticObjectField(std::string_view name, std::string_view type) const {
    // Reading a primitive field as an object is undefined in JNI, so only object types get that far.
    if (!ref || !IsObjectType(type))
        return {};
    JniScope jni(ref.Vm());
    if (!jni)
        return {};
    // The read gives a local reference, which does not last beyond the native call, so the handle
    // takes what Keep returns.
    return JavaObject(jni.Keep(ReadStaticObject(jni, static_cast<jclass>(ref.Get()), name, type)));
}

std::optional<std::string> JavaClass::GetStaticStringField(std::string_view name) const {
    if (!ref)
        return std::nullopt;
    JniScope jni(ref.Vm());
    if (!jni)
        return std::nullopt;
    jobject value = ReadStaticObject(jni, static_cast<jclass>(ref.Get()), name, "Ljava/lang/String;");
    return jni.ReadString(static_cast<jstring>(value));
}

std::optional<int> JavaClass::GetStaticIntField(std::string_view name) const {
    if (!ref)
        return std::nullopt;
    JniScope jni(ref.Vm());
    if (!jni)
        return std::nullopt;
    JNIEnv* env = jni.Env();
    auto owner = static_cast<jclass>(ref.Get());
    // The signature must match exactly: a short or long field is not converted but gives nullopt.
    jfieldID id = env->GetStaticFieldID(owner, JniScope::JniName(name).c_str(), "I");
    if (jni.Threw() || !id)
        return std::nullopt;
    const jint value = env->GetStaticIntField(owner, id);
    // 0 is a valid field value, so it cannot stand for failure; the pending exception decides.
    if (jni.Threw())
        return std::nullopt;
    return value;
}

JavaObject JavaClass::NewObject(const std::vector<JavaArg>& args) const {
    if (!ref)
        return {};
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return {};
    JNIEnv* env = jni.Env();
    auto owner = static_cast<jclass>(ref.Get());
    // JNI treats a constructor as a method returning void, so one String argument gives
    // "(Ljava/lang/String;)V".
    const std::string signature = JavaArg::MethodSignature(args);
    jmethodID id = env->GetMethodID(owner, "<init>", signature.c_str());
    // GetMethodID also finds private constructors, so access is checked separately, and only once
    // the id is known to exist.
    if (jni.Threw() || !id || !jni.IsPublic(owner, id, false))
        return {};
    std::vector<jvalue> values;
    if (!jni.Marshal(args, values))
        return {};
    // Abstract classes and interfaces throw here; that is dropped like any other exception.
    jobject made = env->NewObjectA(owner, id, values.data());
    if (jni.Threw())
        return {};
    return JavaObject(jni.Keep(made));
}

bool JavaClass::CallStaticVoid(std::string_view method, const std::vector<JavaArg>& args) const {
    if (!ref)
        return false;
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return false;
    auto owner = static_cast<jclass>(ref.Get());
    std::vector<jvalue> values;
    // The true flag asks for a static method; JavaObject passes false here.
    jmethodID id = jni.PrepareCall(owner, method, args, "V", true, values);
    if (!id)
        return false;
    jni.Env()->CallStaticVoidMethodA(owner, id, values.data());
    // A void call returns nothing, so an exception is its only sign of failure.
    return !jni.Threw();
}

JavaObject JavaClass::CallStaticObject(std::string_view method, const std::vector<JavaArg>& args,
                                       std::string_view result) const {
    if (!ref)
        return {};
    JniScope jni(ref.Vm(), args);
    if (!jni)
        return {};
    auto owner = static_cast<jclass>(ref.Get());
    std::vector<jvalue> values;
    jmethodID id = jni.PrepareCall(owner, method, args, result, true, values);
    if (!id)
        return {};
    jobject value = jni.Env()->CallStaticObjectMethodA(owner, id, values.data());
    // After a throw the returned value means nothing, so this test comes before it is kept.
    if (jni.Threw())
        return {};
    return JavaObject(jni.Keep(value));
}

}  // namespace Engine
