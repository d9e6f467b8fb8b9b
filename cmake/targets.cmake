# How folders become targets.

set(VEYRUN_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <set> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>
    <boost/container/small_vector.hpp> <boost/container/static_vector.hpp> <fmt/format.h>)
set(VEYRUN_MATH_HEADERS <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Makes `folder` of the source tree appear as `link` in the build folder.
function(veyrun_link_folder folder link)
    cmake_path(GET link PARENT_PATH parent)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_BINARY_DIR}/${link} SYMBOLIC)
endfunction()

option(VEYRUN_UNITY "Compile each folder as one translation unit, which is several times quicker" ON)

# Replaces the sources listed in `variable` by one generated source for each of their folders. CMake's own unity build
# would write absolute paths into them, which keeps checkouts from sharing a compiler cache.
function(veyrun_merge_by_folder variable)
    set(merged "")
    foreach(source IN LISTS ${variable})
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
        cmake_path(GET name PARENT_PATH folder)
        string(MAKE_C_IDENTIFIER ${folder} unit)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_BINARY_DIR}/unity)
        string(APPEND text_of_${unit} "#include \"${source}\"\n")
        list(APPEND merged ${unit})
    endforeach()
    list(REMOVE_DUPLICATES merged)
    foreach(unit IN LISTS merged)
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/unity/${unit}.cpp CONTENT "${text_of_${unit}}")
    endforeach()
    list(TRANSFORM merged REPLACE ".+" "${PROJECT_BINARY_DIR}/unity/\\0.cpp")
    set(${variable} ${merged} PARENT_SCOPE)
endfunction()

# A target of the given kind (STATIC or OBJECT) made of every source under `folder`. SEPARATE sources are never
# compiled together.
function(veyrun_folder_target target kind folder)
    cmake_parse_arguments(ARG "SEPARATE" "" "PUBLIC;PRIVATE;PRECOMPILE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(VEYRUN_UNITY AND NOT ARG_SEPARATE)
        veyrun_merge_by_folder(sources)
    endif()
    add_library(${target} ${kind} ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    target_precompile_headers(${target} PRIVATE ${VEYRUN_COMMON_HEADERS} ${ARG_PRECOMPILE})
endfunction()

# The library veyrun_<name>. Its include path holds nothing but a link to its own folder, so "<name>/..." can be
# included only by targets that link it: this is what keeps core, engine and game apart.
function(veyrun_library name folder)
    veyrun_folder_target(veyrun_${name} STATIC ${folder} ${ARGN})
    veyrun_link_folder(${folder} include/${name}/${name})
    target_include_directories(veyrun_${name} PUBLIC ${PROJECT_BINARY_DIR}/include/${name})
endfunction()
