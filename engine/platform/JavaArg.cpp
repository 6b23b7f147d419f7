/*
 * Builds call arguments and the JNI signature text that a method lookup matches on. Object and
 * StringAs set a declared type, which Signature prefers over the kind's own, and MethodSignature
 * joins the parts in argument order.
 */
#include "engine/platform/JavaArg.h"

#include "engine/platform/JavaObject.h"

namespace Engine {

JavaArg JavaArg::Object(const JavaObject& object, std::string type) {
    // The int constructor only supplies an instance to fill; the kind is replaced at once.
    JavaArg arg(0);
    arg.kind = Kind::Object;
    arg.handle = object.Handle();
    arg.type = std::move(type);
    return arg;
}

JavaArg JavaArg::StringAs(std::string text, std::string type) {
    JavaArg arg(std::move(text));
    arg.type = std::move(type);
    return arg;
}

std::string_view JavaArg::Signature() const {
    if (!type.empty())
        return type;
    switch (kind) {
        case Kind::String:
            return "Ljava/lang/String;";
        case Kind::Int:
            return "I";
        case Kind::Bool:
            return "Z";
        case Kind::StringArray:
            return "[Ljava/lang/String;";
        case Kind::Object:
            return "Ljava/lang/Object;";
    }
    return "";
}

std::string JavaArg::MethodSignature(const std::vector<JavaArg>& args, std::string_view result) {
    // An int and a bool give "(IZ)V" with the default result; no arguments give "()V".
    std::string signature = "(";
    for (const JavaArg& arg : args)
        signature += arg.Signature();
    signature += ")";
    signature += result;
    return signature;
}

}  // namespace Engine
