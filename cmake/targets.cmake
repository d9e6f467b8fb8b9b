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

# A target of the given kind (STATIC or OBJECT) made of every source under `folder`.
function(veyrun_folder_target target kind folder)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;PRECOMPILE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
        file(CONFIGURE OUTPUT ${sources} CONTENT "")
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
