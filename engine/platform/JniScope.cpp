/*
 * Wraps one bridge operation in a JNI local frame and supplies the pieces it needs: strings,
 * argument values, global references and method lookup. The constructor gets the thread's
 * environment from EnvFor and pushes the frame; the destructor pops it. A scope that tests false
 * has no environment, so its other instance methods must not be called. Failures are read through
 * Threw, which clears the exception and lets the caller return null, empty or false. PrepareCall
 * joins the pieces in order: name and signature, public check, then argument values.
 */
#include "engine/platform/JniScope.h"

#include "engine/platform/Utf16.h"

namespace Engine {

namespace {

// Lookups, reflection and the exception itself never need more than this many at once.
constexpr jint kBaseLocals = 16;

// Sizes the frame for what Marshal creates: a call with one string and one string array gets 16 +
// 1 + 3 = 20 local references.
jint LocalsFor(const std::vector<JavaArg>& args) {
    jint locals = kBaseLocals;
    // A string array holds its class, the array and one element at a time.
    for (const JavaArg& arg : args)
        locals += arg.GetKind() == JavaArg::Kind::StringArray ? 3 : 1;
    return locals;
}

}  // namespace

JniScope::JniScope(void* vm, const std::vector<JavaArg>& args) {
    JNIEnv* candidate = EnvFor(static_cast<JavaVM*>(vm));
    if (!candidate)
        return;
    // Nothing can be called with an exception pending; whatever left it there is not the game's concern.
    if (candidate->ExceptionCheck())
        candidate->ExceptionClear();
    // A failed push leaves an error pending and no frame, so the error is cleared and `env` stays
    // null, which keeps the destructor from popping a frame that was never pushed.
    if (candidate->PushLocalFrame(LocalsFor(args)) != JNI_OK) {
        candidate->ExceptionClear();
        return;
    }
    env = candidate;
}

JniScope::~JniScope() {
    if (!env)
        return;
    if (env->ExceptionCheck())
        env->ExceptionClear();
    // Null carries no reference out to the outer frame; an object that must outlive the scope has
    // to go through Keep first.
    env->PopLocalFrame(nullptr);
}

bool JniScope::Threw() const {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

JavaRef JniScope::Keep(jobject local) const {
    if (!local)
        return {};
    JavaVM* vm = nullptr;
    // The VM is taken from the environment that makes the reference, so the JavaRef frees it
    // through the same one.
    if (env->GetJavaVM(&vm) != JNI_OK)
        return {};
    jobject global = env->NewGlobalRef(local);
    if (Threw() || !global)
        return {};
    return JavaRef(vm, global);
}

jstring JniScope::NewString(std::string_view utf8) const {
    const std::u16string utf16 = Utf16::FromUtf8(utf8);
    std::vector<jchar> units(utf16.begin(), utf16.end());
    const jchar none = 0;
    // An empty vector may have a null data(), so length 0 is passed with the address of a real
    // unit.
    jstring text = env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
    if (Threw())
        return nullptr;
    return text;
}

std::optional<std::string> JniScope::ReadString(jstring text) const {
    if (!text)
        return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    // The length counts UTF-16 units. Zero skips the copy and gives an empty string, which stays
    // distinct from nullopt.
    if (length > 0)
        env->GetStringRegion(text, 0, length, units.data());
    if (Threw())
        return std::nullopt;
    return Utf16::ToUtf8(std::u16string(units.begin(), units.end()));
}

// After false, `out` may be partly filled and must not be used; references already made go with
// the frame.
bool JniScope::Marshal(const std::vector<JavaArg>& args, std::vector<jvalue>& out) const {
    out.assign(args.size(), jvalue{});
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaArg& arg = args[i];
        switch (arg.GetKind()) {
            case JavaArg::Kind::String:
                out[i].l = NewString(arg.Text());
                if (!out[i].l)
                    return false;
                break;
            case JavaArg::Kind::Int:
                out[i].i = arg.Int();
                break;
            case JavaArg::Kind::Bool:
                out[i].z = arg.Bool() ? JNI_TRUE : JNI_FALSE;
                break;
            case JavaArg::Kind::Object:
                // A global reference serves as the argument as it is.
                out[i].l = static_cast<jobject>(arg.Handle());
                break;
            case JavaArg::Kind::StringArray: {
                jclass stringClass = env->FindClass("java/lang/String");
                if (Threw() || !stringClass)
                    return false;
                jobjectArray array =
                    env->NewObjectArray(static_cast<jsize>(arg.Texts().size()), stringClass, nullptr);
                env->DeleteLocalRef(stringClass);
                if (Threw() || !array)
                    return false;
                for (size_t k = 0; k < arg.Texts().size(); ++k) {
                    jstring element = NewString(arg.Texts()[k]);
                    if (!element)
                        return false;
                    env->SetObjectArrayElement(array, static_cast<jsize>(k), element);
                    // Dropping each element at once keeps a long array within the three references
                    // LocalsFor counted for it.
                    env->DeleteLocalRef(element);
                    if (Threw())
                        return false;
                }
                out[i].l = array;
                break;
            }
        }
    }
    return true;
}

// JNI calls ignore Java access rules, so the modifiers are read by reflection: public static is
// 0x0009 and passes, private static is 0x000A and does not.
bool JniScope::IsPublic(jclass owner, jmethodID method, bool isStatic) const {
    jobject reflected = env->ToReflectedMethod(owner, method, isStatic ? JNI_TRUE : JNI_FALSE);
    if (Threw() || !reflected)
        return false;
    jclass reflectedClass = env->GetObjectClass(reflected);
    jmethodID getModifiers = env->GetMethodID(reflectedClass, "getModifiers", "()I");
    if (Threw() || !getModifiers)
        return false;
    const jint modifiers = env->CallIntMethod(reflected, getModifiers);
    if (Threw())
        return false;
    env->DeleteLocalRef(reflectedClass);
    env->DeleteLocalRef(reflected);
    constexpr jint kPublic = 0x0001;  // java.lang.reflect.Modifier.PUBLIC
    return (modifiers & kPublic) != 0;
}

jmethodID JniScope::PrepareCall(jclass owner, std::string_view name, const std::vector<JavaArg>& args,
                                std::string_view result, bool isStatic, std::vector<jvalue>& values) const {
    const std::string method = JniName(name);
    const std::string signature = JavaArg::MethodSignature(args, result);
    jmethodID id = isStatic ? env->GetStaticMethodID(owner, method.c_str(), signature.c_str())
                            : env->GetMethodID(owner, method.c_str(), signature.c_str());
    // The order matters: Threw clears a failed lookup's exception before further JNI calls, and
    // the null test keeps IsPublic from reflecting on a missing method.
    if (Threw() || !id || !IsPublic(owner, id, isStatic) || !Marshal(args, values))
        return nullptr;
    return id;
}

std::string JniScope::JniName(std::string_view utf8) {
    return Utf16::ToModifiedUtf8(Utf16::FromUtf8(utf8));
}

JNIEnv* JniScope::EnvFor(JavaVM* vm) {
    if (!vm)
        return nullptr;
    void* env = nullptr;
    // A thread that is already attached gets its existing environment here; only a detached one is
    // attached, and any other status ends as null.
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    // A daemon thread never holds up the VM's shutdown.
    if (status == JNI_EDETACHED)
        status = vm->AttachCurrentThreadAsDaemon(&env, nullptr);
    return status == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

// Returns a reference, so assigning to the result sets the VM that later callers read.
JavaVM*& JniScope::BridgeVm() {
    static JavaVM* vm = nullptr;
    return vm;
}

}  // namespace Engine
