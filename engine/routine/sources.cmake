list(APPEND ENGINE_SOURCES routine/Routine.cpp routine/RoutineWait.cpp routine/RoutineScheduler.cpp)
