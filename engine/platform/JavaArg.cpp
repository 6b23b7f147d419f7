#include "engine/platform/JavaArg.h"

namespace Engine {

std::string_view JavaArg::Signature() const {
    switch (kind) {
        case Kind::String:
            return "Ljava/lang/String;";
        case Kind::Int:
            return "I";
        case Kind::Bool:
            return "Z";
        case Kind::StringArray:
            return "[Ljava/lang/String;";
    }
    return "";
}

std::string JavaArg::MethodSignature(const std::vector<JavaArg>& args, std::string_view result) {
    std::string signature = "(";
    for (const JavaArg& arg : args)
        signature += arg.Signature();
    signature += ")";
    signature += result;
    return signature;
}

}  // namespace Engine
