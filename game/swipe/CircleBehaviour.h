#pragma once

#include "engine/base/Color.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Game {

/// The target circle of the stunt. Its image shows the three colour channels below, fully opaque,
/// every frame; a right swipe pulses it (CorrectSwipeAnimation). Content: "m_targetColor" (the flash
/// colour, green by default) and "m_image".
class CircleBehaviour final : public Engine::Component {
public:
    /// The hit pulse, four independent tweens on scaled time that stop none already running: the scale
    /// to 1.2 and each channel to m_targetColor over 0.3 x the time scale read now, then, from each
    /// completion, back to scale 1 and channel 1 (white) over 0.3 x the time scale read then. Each half
    /// lasts 0.3 s of real time while the scale holds; at scale 0 the first half jumps to its end.
    void CorrectSwipeAnimation();

    /// The displayed channels.
    float Red() const { return m_red; }
    float Green() const { return m_green; }
    float Blue() const { return m_blue; }
    /// The flash colour (its alpha is not used).
    Engine::Color TargetColor() const { return m_targetColor; }

    static void Reflect(Engine::TypeBuilder<CircleBehaviour>& t)
    {
        t.Field("m_targetColor", &CircleBehaviour::m_targetColor)
            .Field("m_image", &CircleBehaviour::m_image)
            .Method("CorrectSwipeAnimation", &CircleBehaviour::CorrectSwipeAnimation);
    }

protected:
    /// Takes the displayed channels from the image's colour.
    void Start() override;
    /// Writes the displayed channels into the image.
    void Update() override;

private:
    /// Tweens one channel to `target` and, from its completion, to 1.
    void PulseChannel(float CircleBehaviour::*channel, float target, float timeScale);

    Engine::Color m_targetColor{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Handle<Engine::UI::Image> m_image;
    float m_red = 1.0f;
    float m_green = 1.0f;
    float m_blue = 1.0f;
};

}  // namespace Game
