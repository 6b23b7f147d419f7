/*
 * Drives a star-rating dialog whose score lives in the preference store. Start reads the saved
 * score back and lights that many stars; a tap on a star replaces the score, saves it and redraws
 * the row. Both paths end by announcing the score to the listeners. The store page and mail
 * buttons share one way out, the URL opener.
 */
#include "game/frontend/RatingBar.h"

#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"

namespace Quorvane {

void RatingBar::Start() {
    curRating = Engine::Prefs::GetInt(KEY_RATING_STARS, 0);
    // Both bounds matter: a saved score above the number of stars lights the whole row and stops
    // there.
    for (size_t i = 0; i < stars.size() && static_cast<int>(i) < curRating; ++i) {
        if (stars[i])
            stars[i]->SetEnabled(true);
    }
    // Raised even when nothing was saved, so listeners get a starting value of 0.
    RaiseRatingSet();
}

void RatingBar::RaiseRatingSet() {
    if (onRatingSet.listenerCount() > 0 || !onRatingSet.calls.empty())
        onRatingSet.Invoke(Engine::Value(curRating));
}

// The index is zero-based and the score is one more: index 2 lights stars 0, 1 and 2 and stores 3.
void RatingBar::onStarCheck(int index) {
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i])
            stars[i]->SetEnabled(static_cast<int>(i) <= index);
    }
    curRating = index + 1;
    Engine::Prefs::SetInt(KEY_RATING_STARS, curRating);
    RaiseRatingSet();
}

void RatingBar::OkFeedback() {
    Engine::UrlOpener::Open(storeLink);
}

void RatingBar::sendMail() {
    messagegame = "";
    sendEmail(contactAddress, "Quorvane", messagegame);
}

std::string RatingBar::MailLink(const std::string& to, const std::string& subject, const std::string& body) {
    return "mailto:" + to + "?subject=" + subject + "&body=" + body;
}

void RatingBar::sendEmail(std::string toEmail, std::string emailSubject, std::string emailBody) {
    // Joined unescaped; the opener refuses an address with control characters or a foreign scheme.
    Engine::UrlOpener::Open(MailLink(toEmail, emailSubject, emailBody));
}

// Hides the parent object, not just this one; without a parent nothing happens.
void RatingBar::Cancel() {
    if (Engine::Transform* parent = transform()->parent())
        parent->gameObject()->SetActive(false);
}

void RatingBar::nomail() {
    if (RatingBarpannel)
        RatingBarpannel->SetActive(true);
}

void RatingBar::Describe(Engine::TypeInfo<RatingBar>& t) {
    t.Field("RatingBarpannel", &RatingBar::RatingBarpannel)
        .Field("stars", &RatingBar::stars)
        .Field("curRating", &RatingBar::curRating)
        .Field("messagegame", &RatingBar::messagegame)
        .Field("onRatingSet", &RatingBar::onRatingSet)
        .Field("storeLink", &RatingBar::storeLink)
        .Field("contactAddress", &RatingBar::contactAddress)
        .Message("onStarCheck", &RatingBar::onStarCheck)
        .Message("OkFeedback", &RatingBar::OkFeedback)
        .Message("sendMail", &RatingBar::sendMail)
        .Message("sendEmail", &RatingBar::sendEmail)
        .Message("Cancel", &RatingBar::Cancel)
        .Message("nomail", &RatingBar::nomail);
}

}  // namespace Quorvane
