#pragma once

#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Image;
}

namespace Quorvane {

// The rating dialog: stars the player taps (kept in the store), the store page, and a mail to the
// developer; every address goes through the safe URL opener.
class RatingBar : public Engine::Behaviour {
public:
    static constexpr const char* KEY_RATING_STARS = "rating-stars";

    Engine::Ref<Engine::GameObject> RatingBarpannel;
    std::vector<Engine::Ref<Engine::Image>> stars;
    int curRating = 0;
    std::string messagegame;
    Engine::CallList onRatingSet;  ///< Listeners get the rating as their argument.
    std::string storeLink;         ///< The game's store page.
    std::string contactAddress;    ///< Where feedback mail goes.

    void Start() override;

    void onStarCheck(int index);
    void OkFeedback();
    void sendMail();
    void sendEmail(std::string toEmail, std::string emailSubject, std::string emailBody);
    void Cancel();
    void nomail();

    // The mail link as the dialog opens it: the parts joined as they are.
    static std::string MailLink(const std::string& to, const std::string& subject, const std::string& body);

    static void Describe(Engine::TypeInfo<RatingBar>& t);

private:
    void RaiseRatingSet();
};

}  // namespace Quorvane
