/*
 * Colour passes through three floats: Start seeds them from the image, the pulse tweens write
 * them, and Update copies them to the image. A colour set on the image directly therefore lasts
 * only until the next Update.
 */
#include "game/swipe/CircleBehaviour.h"

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
#include "platform/tween/Tween.h"

namespace Game {
namespace {

constexpr float PulseSeconds = 0.3f;
constexpr float PulseScale = 1.2f;

}  // namespace

void CircleBehaviour::Start()
{
    const Engine::UI::Image* image = m_image.Get();
    if (!image) {
        ReportField(*this, "m_image", "is not set; the circle shows no colour");
        return;
    }
    const Engine::Color color = image->Color();
    m_red = color.r;
    m_green = color.g;
    m_blue = color.b;
}

void CircleBehaviour::Update()
{
    if (Engine::UI::Image* image = m_image.Get()) image->SetColor({m_red, m_green, m_blue, 1.0f});
}

void CircleBehaviour::CorrectSwipeAnimation()
{
    // Multiplying by the time scale cancels the slowdown: at 0.75 the tween gets 0.225 scaled
    // seconds, which take 0.3 real ones.
    const float timeScale = Engine::Time::TimeScale();
    // The scale tween is not linked to the component, so its completion goes through a handle that
    // yields null once the transform is gone.
    const Engine::Handle<Engine::Transform> transform = &GetTransform();
    Orvik::Tween::Scale(GetTransform(), glm::vec3(PulseScale), PulseSeconds * timeScale).OnComplete([transform] {
        if (Engine::Transform* target = transform.Get())
            Orvik::Tween::Scale(*target, glm::vec3(1.0f), PulseSeconds * Engine::Time::TimeScale());
    });
    PulseChannel(&CircleBehaviour::m_red, m_targetColor.r, timeScale);
    PulseChannel(&CircleBehaviour::m_green, m_targetColor.g, timeScale);
    PulseChannel(&CircleBehaviour::m_blue, m_targetColor.b, timeScale);
}

void CircleBehaviour::PulseChannel(float CircleBehaviour::*channel, float target, float timeScale)
{
    // Linked to this component, so neither half nor the completion outlives it.
    auto get = [this, channel] { return this->*channel; };
    auto set = [this, channel](float value) { this->*channel = value; };
    // The completion copies both accessors, since the locals are gone by the time it runs.
    Orvik::Tween::To(get, set, target, PulseSeconds * timeScale).SetLink(*this).OnComplete([this, get, set] {
        Orvik::Tween::To(get, set, 1.0f, PulseSeconds * Engine::Time::TimeScale()).SetLink(*this);
    });
}

}  // namespace Game
