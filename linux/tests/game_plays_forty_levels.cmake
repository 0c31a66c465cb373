# The headless game from a fresh data folder plays 40 levels through the map for one seed of the
# game's randomness: it must end as asked, win level 10, answer the rating prompt that comes before
# its result popup and play on past it. Run as:
# cmake -DGAME=<bubbles_game> -DSEED=<BUBBLES_RANDOM_SEED> -DWORK=<dir> -P this
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{BUBBLES_DATA_DIR} "${WORK}/data")
set(ENV{BUBBLES_RANDOM_SEED} "${SEED}")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

execute_process(COMMAND "${GAME}" --headless --levels 40 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc}: ${out}")
endif()
if(NOT out MATCHES "\nwon [0-9]+ of 40 levels played\n")
  message(FATAL_ERROR "not 40 levels played: ${out}")
endif()
# The prompt opens over the win of level 10, is answered, and the result popup follows it.
if(NOT out MATCHES "level 10 result: won[^\n]*\n +rating prompt: (Later|No thanks|Rate)\n +result popup: (Next|close)\n")
  message(FATAL_ERROR "level 10 won without its rating prompt answered: ${out}")
endif()
set(answer "${CMAKE_MATCH_1}")
if(NOT out MATCHES "level 11 result: ")
  message(FATAL_ERROR "nothing played past level 10: ${out}")
endif()
message(STATUS "level 10's rating prompt answered ${answer}")
