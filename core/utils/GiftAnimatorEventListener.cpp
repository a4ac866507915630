/*
 * Forwards a parameterless call to the event's subscribers, and does nothing when there are none.
 */
#include "core/utils/GiftAnimatorEventListener.h"

namespace Orvik::Core::Utils {

void GiftAnimatorEventListener::OnGiftOpenFinished()
{
    if (m_onGiftOpenFinished.Count() > 0) m_onGiftOpenFinished.Invoke();
}

}  // namespace Orvik::Core::Utils
