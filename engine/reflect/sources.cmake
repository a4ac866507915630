list(APPEND ENGINE_SOURCES
  reflect/JsonText.cpp
  reflect/JsonReader.cpp
  reflect/ContentReport.cpp
)
