list(APPEND ENGINE_SOURCES
  reflect/JsonText.cpp
  reflect/ContentReport.cpp
)
