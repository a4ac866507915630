list(APPEND ENGINE_SOURCES
  reflect/JsonText.cpp
  reflect/JsonReader.cpp
  reflect/JsonTape.cpp
  reflect/ContentReport.cpp
)
