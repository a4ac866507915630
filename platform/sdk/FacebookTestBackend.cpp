/*
 * Plays an SDK whose initialisation can finish inside Init or later. Init stores the callbacks and
 * marks the work pending, CompleteInit settles the result, and Hide replays cover and uncover
 * events through the stored callback.
 */
#include "platform/sdk/FacebookTestBackend.h"

#include <utility>

namespace Orvik::Sdk {

bool FacebookTestBackend::IsInitialized()
{
    m_calls.push_back("IsInitialized");
    return m_initialized;
}

void FacebookTestBackend::Init(InitDelegate onInitComplete, HideDelegate onHideGame,
                               std::optional<std::string> authResponse)
{
    m_calls.push_back("Init");
    m_onInitComplete = std::move(onInitComplete);
    m_onHideGame = std::move(onHideGame);
    m_hadAuthResponse = authResponse.has_value();
    // Must precede CompleteInit, which returns false and calls nothing when no work is pending.
    m_pending = true;
    if (m_completesAtOnce) CompleteInit();
}

void FacebookTestBackend::ActivateApp() { m_calls.push_back("ActivateApp"); }

std::string FacebookTestBackend::BuildVersion()
{
    m_calls.push_back("BuildVersion");
    return "test";
}

bool FacebookTestBackend::CompleteInit()
{
    if (!m_pending) return false;
    m_pending = false;
    // The state is settled before the callback, so it sees the final answer and a nested
    // CompleteInit returns false.
    m_initialized = m_initSucceeds;
    // The callback may replace this backend; work on a copy.
    InitDelegate callback = m_onInitComplete;
    if (callback) callback();
    return true;
}

bool FacebookTestBackend::Hide(bool isGameShown)
{
    if (!m_onHideGame) return false;
    HideDelegate callback = m_onHideGame;
    callback(isGameShown);
    return true;
}

}  // namespace Orvik::Sdk
