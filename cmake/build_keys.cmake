# The keys of the outside services, read at configure time from the file named by
# GLIMMERLO_KEYS_FILE (kept outside the repository; one NAME=value a line, # starts a comment).
# Keys the file does not give, or every key without a file, take sandbox values of the right form.
# Each key's form is checked; a bad file stops the configure. Values are never printed.
#
# Included by the build, or run on its own (the tests do):
#   cmake -DGLIMMERLO_KEYS_FILE=FILE -DGLIMMERLO_KEYS_HEADER=OUT.hpp -P cmake/build_keys.cmake

cmake_policy(VERSION 3.20)

string(REPEAT "[0-9]" 5 _d5)
string(REPEAT "[0-9]" 12 _d12)
string(REPEAT "[0-9]" 15 _d15)
string(REPEAT "[0-9a-fA-F]" 4 _h4)
string(REPEAT "[0-9a-fA-F]" 8 _h8)
string(REPEAT "[0-9a-fA-F]" 12 _h12)
string(REPEAT "[0-9a-fA-F]" 32 _h32)
string(REPEAT "[A-Za-z0-9]" 22 _a22)
string(REPEAT "[A-Za-z0-9]" 86 _a86)
string(REPEAT "0" 78 _zeros78)
string(REPEAT "0" 31 _zeros31)

# NAME, its form as a pattern, the form in words, and the sandbox value.
set(_keys
  GAMETHRIVE_APP_KEY "^${_h8}-${_h4}-${_h4}-${_h4}-${_h12}$"
    "five groups of 8-4-4-4-12 hexadecimal digits joined by hyphens"
    "5a5db0c5-0000-4000-8000-00000000feed"
  GOOGLE_PROJECT_NUMBER "^${_d12}$" "12 decimal digits" "100000000001"
  APPLE_APP_ID "^[1-9][0-9][0-9][0-9][0-9][0-9][0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?$"
    "6 to 12 decimal digits, not starting with 0" "1000000001"
  APPSFLYER_DEV_KEY "^${_a22}$" "22 letters and digits" "SandboxDevKey000000000"
  FACEBOOK_APP_ID "^${_d15}$" "15 decimal digits" "100000000000777"
  APPLOVIN_SDK_KEY "^${_a86}$" "86 letters and digits" "Sandbox0${_zeros78}"
  SPONSORPAY_APP_ID_ANDROID "^${_d5}$" "5 decimal digits" "10001"
  SPONSORPAY_APP_ID_IOS "^${_d5}$" "5 decimal digits" "10002"
  SPONSORPAY_SECURITY_TOKEN_ANDROID "^${_h32}$" "32 hexadecimal digits" "${_zeros31}1"
  SPONSORPAY_SECURITY_TOKEN_IOS "^${_h32}$" "32 hexadecimal digits" "${_zeros31}2")

set(_names "")
list(LENGTH _keys _count)
math(EXPR _last "${_count} - 1")
foreach(i RANGE 0 ${_last} 4)
  math(EXPR _p "${i} + 1")
  math(EXPR _w "${i} + 2")
  math(EXPR _s "${i} + 3")
  list(GET _keys ${i} _name)
  list(GET _keys ${_p} _pattern_${_name})
  list(GET _keys ${_w} _words_${_name})
  list(GET _keys ${_s} _key_${_name})
  list(APPEND _names ${_name})
endforeach()

function(_keys_fail why)
  message(FATAL_ERROR "GLIMMERLO_KEYS_FILE: ${why}")
endfunction()

set(_given "")
if(GLIMMERLO_KEYS_FILE)
  if(NOT EXISTS "${GLIMMERLO_KEYS_FILE}" OR IS_DIRECTORY "${GLIMMERLO_KEYS_FILE}")
    _keys_fail("no file at ${GLIMMERLO_KEYS_FILE}")
  endif()
  if(GLIMMERLO_REPO_DIR)
    file(REAL_PATH "${GLIMMERLO_KEYS_FILE}" _real)
    file(REAL_PATH "${GLIMMERLO_REPO_DIR}" _repo)
    string(FIND "${_real}/" "${_repo}/" _inside)
    if(_inside EQUAL 0)
      _keys_fail("keep the keys file outside the repository, not at ${GLIMMERLO_KEYS_FILE}")
    endif()
  endif()
  file(STRINGS "${GLIMMERLO_KEYS_FILE}" _lines)
  set(_number 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
      continue()
    endif()
    if(NOT _line MATCHES "^([A-Z0-9_]+)[ \t]*=(.*)$")
      _keys_fail("line ${_number} is not NAME=value")
    endif()
    set(_name "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" _value)
    if(NOT _name IN_LIST _names)
      string(REPLACE ";" ", " _known "${_names}")
      _keys_fail("line ${_number} names ${_name}, which is not one of ${_known}")
    endif()
    if(_name IN_LIST _given)
      _keys_fail("line ${_number} gives ${_name} a second time")
    endif()
    if(NOT _value MATCHES "${_pattern_${_name}}")
      _keys_fail("line ${_number}: ${_name} must be ${_words_${_name}}")
    endif()
    set(_key_${_name} "${_value}")
    list(APPEND _given ${_name})
  endforeach()
  foreach(_name IN LISTS _names)
    if(NOT _name IN_LIST _given)
      message(STATUS "GLIMMERLO_KEYS_FILE gives no ${_name}: its sandbox value is used")
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GLIMMERLO_KEYS_FILE}")
else()
  message(STATUS "No GLIMMERLO_KEYS_FILE: the outside services get sandbox keys")
endif()

set(_body "")
foreach(_name IN LISTS _names)
  string(APPEND _body "inline constexpr char ${_name}[] = \"${_key_${_name}}\";\n")
endforeach()
file(CONFIGURE OUTPUT "${GLIMMERLO_KEYS_HEADER}" CONTENT
"// Made by cmake/build_keys.cmake from the keys file, or the sandbox values without one.
#pragma once

namespace game::build_keys {

@_body@
}  // namespace game::build_keys
" @ONLY)
