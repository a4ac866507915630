#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Game {

/// The vehicle's engine note: a looping AudioSource (on this object, spatial) that sits on the
/// ride's driven wheel and whose pitch follows the wheel's spin, from m_idlePitch at rest to
/// m_topPitch at m_topSpin rad/s; it is quieter at rest (m_idleVolume) and fades out over
/// m_fadeSeconds once the vehicle is defeated. It finds the vehicle and its wheel at run time
/// (VehicleLocator), so it works with any vehicle rig; without a vehicle it stays silent.
///
/// Content: {"type": "EngineHum", "m_source": {"ref": ...}, "m_idlePitch": 0.6, "m_topPitch": 1.5,
/// "m_topSpin": 20, "m_idleVolume": 0.35, "m_fadeSeconds": 0.6}.
class EngineHum final : public Engine::Component {
public:
    /// The pitch for a wheel spinning at `spin` rad/s (either way round).
    float PitchFor(float spin) const;

    static void Reflect(Engine::TypeBuilder<EngineHum>& t)
    {
        t.Field("m_source", &EngineHum::m_source)
            .Field("m_idlePitch", &EngineHum::m_idlePitch)
            .Field("m_topPitch", &EngineHum::m_topPitch)
            .Field("m_topSpin", &EngineHum::m_topSpin)
            .Field("m_idleVolume", &EngineHum::m_idleVolume)
            .Field("m_fadeSeconds", &EngineHum::m_fadeSeconds);
    }

protected:
    void LateUpdate() override;

private:
    Engine::Handle<Engine::AudioSource> m_source;
    float m_idlePitch = 0.6f;
    float m_topPitch = 1.5f;
    float m_topSpin = 20.0f;
    float m_idleVolume = 0.35f;
    float m_fadeSeconds = 0.6f;
    float m_fullVolume = -1.0f;
    float m_fade = 1.0f;
};

}  // namespace Game
