list(APPEND ENGINE_SOURCES
  ui/Button.cpp
  ui/Canvas.cpp
  ui/EventSystem.cpp
  ui/Graphic.cpp
  ui/Image.cpp
  ui/ObjectPath.cpp
  ui/PersistentCall.cpp
  ui/RectTransform.cpp
  ui/RegisterUiTypes.cpp
  ui/Text.cpp
)
