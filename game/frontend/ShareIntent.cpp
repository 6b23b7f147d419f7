/*
 * Builds an Android send intent through the Java bridge, wraps it in the system chooser and starts
 * that from the host activity. Each stage depends on the one before, so a missing object ends the
 * attempt with false.
 */
#include "game/frontend/ShareIntent.h"

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"

namespace Quorvane {

namespace {
// JNI type signature, used both as the setters' return type and as the type of intent arguments.
constexpr const char* kIntent = "Landroid/content/Intent;";
}  // namespace

bool ShareIntent::Send(const std::string& storeLink, const Engine::HostActivity::Settings& host) {
    using Engine::JavaArg;
    Engine::JavaClass intentClass = Engine::JavaBridge::FindClass("android.content.Intent");
    Engine::JavaObject intent = intentClass.NewObject();
    const auto action = intentClass.GetStaticStringField("ACTION_SEND");
    const auto subjectKey = intentClass.GetStaticStringField("EXTRA_SUBJECT");
    const auto textKey = intentClass.GetStaticStringField("EXTRA_TEXT");
    if (!intent || !action || !subjectKey || !textKey)
        return false;
    // Each setter hands the intent back; the one the game holds is the same object.
    intent.CallObject("setAction", {JavaArg(*action)}, kIntent);
    intent.CallObject("setType", {JavaArg("text/plain")}, kIntent);
    intent.CallObject("putExtra", {JavaArg(*subjectKey), JavaArg(kSubject)}, kIntent);
    intent.CallObject("putExtra", {JavaArg(*textKey), JavaArg(storeLink)}, kIntent);
    Engine::JavaObject activity = Engine::HostActivity(host).Current();
    if (!activity)
        return false;
    // createChooser declares its title as a CharSequence, and JNI finds methods by exact
    // signature, so the title cannot be passed as a plain String.
    Engine::JavaObject chooser = intentClass.CallStaticObject(
        "createChooser",
        {JavaArg::Object(intent, kIntent), JavaArg::StringAs(kChooserTitle, "Ljava/lang/CharSequence;")},
        kIntent);
    return chooser && activity.CallVoid("startActivity", {JavaArg::Object(chooser, kIntent)});
}

}  // namespace Quorvane
