#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One argument of a Java call. Its kind fixes its part of the method signature, so a call only ever
// reaches a method whose parameters are exactly the argument kinds given.
class JavaArg {
public:
    enum class Kind { String, Int, Bool, StringArray };

    JavaArg(const char* text) : JavaArg(std::string(text)) {}
    JavaArg(std::string_view text) : JavaArg(std::string(text)) {}
    JavaArg(std::string text) : kind(Kind::String), text(std::move(text)) {}
    JavaArg(int value) : kind(Kind::Int), number(value) {}
    JavaArg(bool value) : kind(Kind::Bool), flag(value) {}
    JavaArg(std::vector<std::string> texts) : kind(Kind::StringArray), texts(std::move(texts)) {}

    Kind GetKind() const { return kind; }
    const std::string& Text() const { return text; }
    int Int() const { return number; }
    bool Bool() const { return flag; }
    const std::vector<std::string>& Texts() const { return texts; }

    // This argument's part of a JNI signature: "Ljava/lang/String;", "I", "Z" or "[Ljava/lang/String;".
    std::string_view Signature() const;
    // "(" + every argument's part + ")" + `result`, e.g. "(Ljava/lang/String;)V".
    static std::string MethodSignature(const std::vector<JavaArg>& args, std::string_view result = "V");

private:
    Kind kind;
    std::string text;
    int number = 0;
    bool flag = false;
    std::vector<std::string> texts;
};

}  // namespace Engine
