/*
 * Hides a taken object for a random time and brings it back, or destroys it if it has no
 * Respawner. StartRespawn creates a separate host object and runs ReturnSequence there, because
 * the body itself is inactive during the wait. The sequence holds the body through a Ref and tests
 * it after waits, since it can be destroyed meanwhile; each way out destroys the host or ties it
 * to the respawn sound.
 */
#include "game/kit/player/Respawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/ComponentExtensions.h"
#include "game/kit/utils/EmptyHost.h"
#include "game/kit/utils/EventHandler.h"

namespace Gunline {

void Respawner::Awake() {
    m_Transform = transform();
    TakeNativePose();
}

void Respawner::Start() {
    // Again on the first frame: a level object is set on the ground by then.
    TakeNativePose();
}

void Respawner::TakeNativePose() {
    nativePosition = m_Transform->position();
    nativeRotation = m_Transform->rotation();
}

void Respawner::StartRespawn(Engine::GameObject* bodyObj, float delay) {
    if (!bodyObj)
        return;
    Respawner* respawner = bodyObj->GetComponent<Respawner>();
    if (!respawner) {
        Engine::Destroy(bodyObj, delay);
        return;
    }
    EmptyHost* host = ComponentExtensions::SpawnEmptyHostObject("respawTimerOf-" + bodyObj->name);
    host->StartSequence("Respawn", ReturnSequence(respawner, host, delay));
}

Engine::Sequence Respawner::ReturnSequence(Engine::Ref<Respawner> self, Engine::Ref<EmptyHost> host,
                                           float delay) {
    if (delay > 0.f)
        co_await Engine::WaitForSeconds(delay);
    if (!self) {
        Engine::Destroy(host->gameObject());
        co_return;
    }
    // Raised while the body is still active, so listeners run before it disappears.
    self->RespawnStarted.Invoke();
    Engine::GameObject* body = self->gameObject();
    body->SetActive(false);
    const float wait = Engine::Random::Range(self->minRespawnTime, self->maxRespawnTime);
    float elapsed = 0.f;
    // A wait of 0 skips the loop and with it the division by wait. With a wait of 18 seconds and
    // 4.5 elapsed, progress is 0.25.
    while (elapsed < wait) {
        if (!self) {
            Engine::Destroy(host->gameObject());
            co_return;
        }
        self->seconds = Engine::Mathf::RoundToInt(wait - elapsed);
        self->progress = elapsed / wait;
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime;
    }
    if (!self) {
        Engine::Destroy(host->gameObject());
        co_return;
    }
    self->seconds = 0;
    self->progress = 1.f;
    body = self->gameObject();
    body->SetActive(true);
    // The pose is restored before OnRespawn is sent, so receivers already see the object in its
    // place. Other modes leave it where it was hidden.
    if (self->spawnMode == ESpawnMode::StartPosition) {
        self->m_Transform->SetPosition(self->nativePosition);
        self->m_Transform->SetRotation(self->nativeRotation);
    }
    EventHandler::Send(body, "OnRespawn");
    self->RespawnEnded.Invoke();

    if (self->smoothScale) {
        const Engine::Vector3 scale = self->m_Transform->localScale();
        // Growth adds scaleSpeed per second, so at 5 the climb from 0.1 to 1 takes about 0.18
        // seconds.
        for (float t = 0.1f; t < 1.f && self;) {
            t += Engine::Time::smoothDeltaTime * self->scaleSpeed;
            self->m_Transform->SetLocalScale(scale * t);
            co_await Engine::NextFrame();
        }
        // The last step can overshoot, for example to 1.03, so the exact original scale is written
        // back.
        if (self)
            self->m_Transform->SetLocalScale(scale);
    }
    if (!self || !self->spawnSFX) {
        Engine::Destroy(host->gameObject());
        co_return;
    }
    // The timer object rides on the sound object and goes with it when the sound ends.
    Engine::Transform* sound = Audio::PlayClipAtPoint(self->spawnSFX, self->m_Transform->position());
    if (sound)
        host->transform()->SetParent(sound);
    else
        Engine::Destroy(host->gameObject());
}

void Respawner::Describe(Engine::TypeInfo<Respawner>& t) {
    // Only settings and events are registered; the native pose and the countdown are runtime
    // state.
    t.Field("spawnMode", &Respawner::spawnMode)
        .Field("minRespawnTime", &Respawner::minRespawnTime)
        .Field("maxRespawnTime", &Respawner::maxRespawnTime)
        .Field("spawnSFX", &Respawner::spawnSFX)
        .Field("smoothScale", &Respawner::smoothScale)
        .Field("scaleSpeed", &Respawner::scaleSpeed)
        .Field("RespawnStarted", &Respawner::RespawnStarted)
        .Field("RespawnEnded", &Respawner::RespawnEnded);
}

}  // namespace Gunline
