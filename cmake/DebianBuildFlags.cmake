# A Release build on Linux takes Debian's build flags, as every program Debian
# builds does: the stack protector, fortified C library functions, read-only
# relocations bound at start-up and position-independent code (hardening=+all).
# dpkg-buildflags says what they are on this system, so they follow Debian's
# policy as it changes. Debug information is left out: the package ships the
# program stripped.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(NOT DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found: the Release build is not hardened (install dpkg-dev)")
    return()
endif()

function(brevane_debian_flags variable result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                DEB_BUILD_MAINT_OPTIONS=hardening=+all
                DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
                ${DPKG_BUILDFLAGS} --get ${variable}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${result} "${flags}" PARENT_SCOPE)
endfunction()

brevane_debian_flags(CPPFLAGS BREVANE_DEB_CPPFLAGS)
brevane_debian_flags(CFLAGS BREVANE_DEB_CFLAGS)
brevane_debian_flags(CXXFLAGS BREVANE_DEB_CXXFLAGS)
brevane_debian_flags(LDFLAGS BREVANE_DEB_LDFLAGS)

# CMake's own Release flags (-O3 -DNDEBUG) come after these and keep the optimisation.
string(APPEND CMAKE_C_FLAGS " ${BREVANE_DEB_CPPFLAGS} ${BREVANE_DEB_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${BREVANE_DEB_CPPFLAGS} ${BREVANE_DEB_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${BREVANE_DEB_LDFLAGS}")
message(STATUS "Debian's build flags: ${BREVANE_DEB_CPPFLAGS} ${BREVANE_DEB_CXXFLAGS} ${BREVANE_DEB_LDFLAGS}")
