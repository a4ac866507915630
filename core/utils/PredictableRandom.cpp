/*
 * Copies the global generator state in the initializer list, which runs before the constructor
 * body reseeds it; Dispose writes that copy back.
 */
#include "core/utils/PredictableRandom.h"

namespace Orvik::Core::Utils {

PredictableRandom::PredictableRandom(int initSeed) : m_savedState(Engine::Random::GetState())
{
    Engine::Random::InitState(initSeed);
}

void PredictableRandom::Dispose()
{
    Engine::Random::SetState(m_savedState);
    m_disposed = true;
}

}  // namespace Orvik::Core::Utils
