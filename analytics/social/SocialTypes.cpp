/*
 * Registers the Facebook manager and its installer with the reflection system, one explicit call
 * per type.
 */
#include "analytics/social/SocialTypes.h"

#include "analytics/social/FacebookInstaller.h"
#include "analytics/social/FacebookManager.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Analytics::Social {

void RegisterSocialTypes()
{
    Engine::RegisterType<FacebookManager>();
    Engine::RegisterType<FacebookInstaller>();
}

}  // namespace Orvik::Analytics::Social
