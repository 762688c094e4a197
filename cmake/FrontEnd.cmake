# What the intro and the menu take from the build: the narration's spoken clips and the address
# of the privacy page.
#
# The intro's narration, spoken at build time by espeak-ng from scenes/narration/intro.txt into
# one WAV file a clip under ${NH_NARRATION_DIR}; the game loads them as its narration clips.
find_program(ESPEAK_NG espeak-ng)
if(NOT ESPEAK_NG)
  message(FATAL_ERROR "espeak-ng is needed to speak the intro's narration at build time: "
                      "run scripts/deps.sh (or apt-get install espeak-ng), then configure again.")
endif()

set(NH_NARRATION_SCRIPT ${PROJECT_SOURCE_DIR}/scenes/narration/intro.txt)
set(NH_NARRATION_DIR ${PROJECT_BINARY_DIR}/narration)
set(NH_NARRATION_VOICE "en-gb+m3" CACHE STRING "espeak-ng voice of the intro's narrator")
# Every script of the folder is spoken: the intro's, and the lines of the endings. A comment
# "# voice: VOICE [PITCH [SPEED]]" gives the lines after it another speaker.
file(GLOB narration_scripts ${PROJECT_SOURCE_DIR}/scenes/narration/*.txt)
list(SORT narration_scripts)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${narration_scripts})

set(narration_files "")
foreach(script IN LISTS narration_scripts)
  file(STRINGS ${script} narration_lines ENCODING UTF-8)
  set(voice ${NH_NARRATION_VOICE})
  set(pitch 25)
  set(speed 145)
  set(line_number 0)
  foreach(line IN LISTS narration_lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^#[ \t]*voice:[ \t]*([^ \t]+)([ \t]+([0-9]+))?([ \t]+([0-9]+))?[ \t]*$")
      set(voice ${CMAKE_MATCH_1})
      set(pitch 25)
      set(speed 145)
      if(CMAKE_MATCH_3)
        set(pitch ${CMAKE_MATCH_3})
      endif()
      if(CMAKE_MATCH_5)
        set(speed ${CMAKE_MATCH_5})
      endif()
      continue()
    endif()
    if(line MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT line MATCHES "^([a-z0-9_]+)[ \t]*\\|[ \t]*(.+)$")
      message(FATAL_ERROR "${script}:${line_number}: expected \"name | words\"")
    endif()
    set(clip ${CMAKE_MATCH_1})
    set(words ${CMAKE_MATCH_2})
    set(out ${NH_NARRATION_DIR}/${clip}.wav)
    # Unhurried and low by default: a tired voice telling you what you are about to do.
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${NH_NARRATION_DIR}
      COMMAND ${ESPEAK_NG} -v ${voice} -s ${speed} -p ${pitch} -g 2 -w ${out} ${words}
      DEPENDS ${script}
      COMMENT "Speaking the narration clip ${clip}"
      VERBATIM)
    list(APPEND narration_files ${out})
  endforeach()
endforeach()
if(NOT narration_files)
  message(FATAL_ERROR "scenes/narration: no narration lines")
endif()
add_custom_target(nh_narration ALL DEPENDS ${narration_files})

# The privacy-policy page the menu opens.
set(NH_PRIVACY_URL "https://nighthouse.example.org/privacy" CACHE STRING "address of the privacy-policy page")
if(NOT NH_PRIVACY_URL MATCHES "^https?://[A-Za-z0-9._~:/?#@!$&'()*+,=%-]+$")
  message(FATAL_ERROR "NH_PRIVACY_URL must be an http:// or https:// address, not \"${NH_PRIVACY_URL}\"")
endif()
