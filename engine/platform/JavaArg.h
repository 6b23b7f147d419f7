#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class JavaObject;

// One argument of a Java call. Its kind fixes its part of the method signature, so a call only ever
// reaches a method whose parameters are exactly the argument kinds given.
class JavaArg {
public:
    enum class Kind { String, Int, Bool, StringArray, Object };

    JavaArg(const char* text) : JavaArg(std::string(text)) {}
    JavaArg(std::string_view text) : JavaArg(std::string(text)) {}
    JavaArg(std::string text) : kind(Kind::String), text(std::move(text)) {}
    JavaArg(int value) : kind(Kind::Int), number(value) {}
    JavaArg(bool value) : kind(Kind::Bool), flag(value) {}
    JavaArg(std::vector<std::string> texts) : kind(Kind::StringArray), texts(std::move(texts)) {}
    // A Java object the game holds, passed as a parameter of JNI type `type` ("Landroid/content/Intent;");
    // an empty handle passes null. The argument borrows the handle: `object` must outlive the call.
    static JavaArg Object(const JavaObject& object, std::string type);
    // The same text passed as a parameter of another object type ("Ljava/lang/CharSequence;").
    static JavaArg StringAs(std::string text, std::string type);

    Kind GetKind() const { return kind; }
    const std::string& Text() const { return text; }
    int Int() const { return number; }
    bool Bool() const { return flag; }
    const std::vector<std::string>& Texts() const { return texts; }
    void* Handle() const { return handle; }  ///< The borrowed jobject of an Object argument.

    // This argument's part of a JNI signature: "Ljava/lang/String;", "I", "Z", "[Ljava/lang/String;"
    // or an object's declared type.
    std::string_view Signature() const;
    // "(" + every argument's part + ")" + `result`, e.g. "(Ljava/lang/String;)V".
    static std::string MethodSignature(const std::vector<JavaArg>& args, std::string_view result = "V");

private:
    Kind kind;
    std::string text;
    int number = 0;
    bool flag = false;
    std::vector<std::string> texts;
    void* handle = nullptr;
    std::string type;  ///< The declared parameter type; empty takes the kind's own.
};

}  // namespace Engine
