/*
 * Ties the screen types to their registered names. Content files refer to these strings, so
 * changing one breaks the content that uses it.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

void RegisterUiTypes()
{
    RegisterType<RectTransform>("RectTransform");
    RegisterType<Canvas>("Canvas");
    // Image and Text name this type as their base in Reflect; it is registered ahead of both.
    RegisterType<Graphic>("Graphic");
    RegisterType<Image>("Image");
    RegisterType<Text>("Text");
    RegisterType<PersistentCall>("PersistentCall");
    RegisterType<Button>("Button");
}

}  // namespace Engine::UI
