#include "core/utils/GiftAnimatorEventListener.h"

namespace Orvik::Core::Utils {

void GiftAnimatorEventListener::OnGiftOpenFinished()
{
    if (OnGiftOpenFinishedEvent.Count() > 0) OnGiftOpenFinishedEvent.Invoke();
}

}  // namespace Orvik::Core::Utils
