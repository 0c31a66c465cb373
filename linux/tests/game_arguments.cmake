# The desktop game's arguments: refused ones give the usage line and a non-zero exit; --screenshots
# writes pictures headless, with no display. Run as: cmake -DGAME=<bubbles_game> -DWORK=<dir> -P this
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{BUBBLES_DATA_DIR} "${WORK}/data")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

foreach(bad "--bogus" "--seconds;abc" "--seconds;-1" "--seconds" "--window;--headless" "--screenshots;" "--levels;0" "--levels;x")
  execute_process(COMMAND "${GAME}" ${bad} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "usage: bubbles_game")
    message(FATAL_ERROR "'${bad}' was taken (exit ${rc}): ${err}")
  endif()
endforeach()

execute_process(COMMAND "${GAME}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--screenshots DIR")
  message(FATAL_ERROR "--help: exit ${rc}: ${out}")
endif()

# No display and no flag: headless; the splash, the fade and the loading scene each get a picture.
execute_process(COMMAND "${GAME}" --seconds 1.5 --screenshots "${WORK}/shots"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
file(GLOB shots "${WORK}/shots/*.png")
list(LENGTH shots count)
if(NOT rc EQUAL 0 OR count LESS 3 OR NOT out MATCHES "SplashScene")
  message(FATAL_ERROR "screenshots: exit ${rc}, ${count} pictures: ${out}")
endif()
