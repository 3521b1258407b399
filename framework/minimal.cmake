# Least working forms of services whose full versions come with their own files. Each service deletes its
# entry here (and its minimal source) when the full version lands.
list(APPEND QVL_FRAMEWORK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/minimal/ResourcesMinimal.cpp
)
