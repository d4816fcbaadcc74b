# The build's version and time, read once at configure time.
#
# MECH_BUILD_VERSION is the project's version; for a build from a git checkout it carries the
# number of commits up to the one built and that commit's short hash, "1.1.0+git125.1a2b3c4".
# Debian compares the part after "+git" number by number, so every later commit on the line
# builds a higher version and apt takes it as an upgrade; a new project version starts above
# all builds of the one before.
#
# MECH_SOURCE_DATE_EPOCH is SOURCE_DATE_EPOCH when the caller sets it, otherwise the time of
# the commit built: the package's file times and dates come from it, so that two builds of one
# commit give the same package. Empty for a source tree without git and without the variable.
#
# A new commit, a checkout or a reset writes git's log of HEAD, which is made a dependency of
# the configuration: the next build configures again and takes the new version.
#
# Also runs as a script, printing the version alone:
#   cmake -DPROJECT_SOURCE_DIR=DIR -DPROJECT_VERSION=X.Y.Z -P cmake/BuildVersion.cmake

set(MECH_BUILD_VERSION ${PROJECT_VERSION})
set(MECH_BUILD_COMMIT "")
set(MECH_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  macro(mech_git output)
    execute_process(COMMAND ${GIT_EXECUTABLE} ${ARGN}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE ${output} OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE mech_git_status ERROR_QUIET)
    if(NOT mech_git_status EQUAL 0)
      set(${output} "")
    endif()
  endmacro()
  mech_git(mech_shallow rev-parse --is-shallow-repository)
  mech_git(mech_count rev-list --count HEAD)
  mech_git(mech_hash rev-parse --short=7 HEAD)
  mech_git(mech_time log -1 --format=%ct HEAD)
  if(mech_shallow STREQUAL "true")
    # A shallow clone counts only the commits it holds: the number would go down, not up.
    message(WARNING "A shallow git clone: the package version is ${PROJECT_VERSION} alone. "
                    "Fetch the whole history (git fetch --unshallow) for a version that rises "
                    "with every commit.")
  elseif(mech_count MATCHES "^[0-9]+$" AND mech_hash MATCHES "^[0-9a-f]+$")
    set(MECH_BUILD_VERSION "${PROJECT_VERSION}+git${mech_count}.${mech_hash}")
    set(MECH_BUILD_COMMIT ${mech_hash})
  endif()
  if(MECH_SOURCE_DATE_EPOCH STREQUAL "" AND mech_time MATCHES "^[0-9]+$")
    set(MECH_SOURCE_DATE_EPOCH ${mech_time})
  endif()
  foreach(entry HEAD logs/HEAD)
    if(CMAKE_SCRIPT_MODE_FILE)
      break()
    endif()
    mech_git(mech_path rev-parse --git-path ${entry})
    if(mech_path)
      get_filename_component(mech_path ${mech_path} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
      if(EXISTS ${mech_path})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${mech_path})
      endif()
    endif()
  endforeach()
endif()
if(NOT MECH_SOURCE_DATE_EPOCH MATCHES "^[0-9]*$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not \"${MECH_SOURCE_DATE_EPOCH}\"")
endif()
if(CMAKE_SCRIPT_MODE_FILE)
  message(NOTICE "${MECH_BUILD_VERSION}")
else()
  message(STATUS "Version of this build: ${MECH_BUILD_VERSION}")
endif()
