# Quit and start again on the same data folder: the headless game is run twice, as two processes;
# the second run's map opens where the first run's last map stood, and it plays on from there. Run
# as: cmake -DGAME=<bubbles_game> -DWORK=<dir> -P this
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{BUBBLES_DATA_DIR} "${WORK}/data")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

# Runs the game headless for `levels` levels into `out`; a run that does not end with status 0 fails
# the test, named by `what`.
function(play levels out what)
  execute_process(COMMAND "${GAME}" --levels ${levels} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: exit ${rc}: ${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

play(2 first "first run")
# Level 1 is played, then level 2 from the result popup in the same scene, then the map.
# Other lines (a popup reached, what the level's touches did) may come between.
if(NOT first MATCHES "level 1 result: [a-z]+[^\n]*\n([^\n]*\n)* *result popup: (Next|Replay)\n([^\n]*\n)* *level [12] result: [a-z]+[^\n]*\n([^\n]*\n)* *result popup: close\n")
  message(FATAL_ERROR "first run did not play two levels through the result popup: ${first}")
endif()
string(REGEX MATCHALL "map: next level [0-9]+" maps "${first}")
list(GET maps -1 last)

play(1 second "second run")
string(REGEX MATCH "map: next level [0-9]+" opened "${second}")
if(NOT opened STREQUAL last)
  message(FATAL_ERROR "the first run left '${last}', the second opened '${opened}': ${second}")
endif()
string(REGEX MATCH "[0-9]+$" level "${last}")
if(NOT second MATCHES "level ${level}: [1-9][0-9]* shots, Go")
  message(FATAL_ERROR "the second run did not go on with level ${level}: ${second}")
endif()

# The store emptied behind the game's back: the third run says that progress came back from the
# store's last good copy, as the player answers that notice before Play, and the map opens where it stood.
string(REGEX MATCHALL "map: next level [0-9]+" maps "${second}")
list(GET maps -1 left)
file(WRITE "${WORK}/data/UserDefault.sqlite" "")
play(1 third "run on the emptied store")
if(NOT third MATCHES "error \"Progress restored\": OK\n([^\n]*\n)* *${left}\n")
  message(FATAL_ERROR "the run on the emptied store did not tell of the restore before the map (${left}): ${third}")
endif()

# A file where the data folder should be: nothing can be saved, and the player is told before Play.
file(WRITE "${WORK}/not-a-folder" "")
set(ENV{BUBBLES_DATA_DIR} "${WORK}/not-a-folder")
play(1 fourth "run on a file for a data folder")
if(NOT fourth MATCHES "error \"Progress not saved\": OK\n([^\n]*\n)* *map: next level 1\n([^\n]*\n)* *level 1 result: ")
  message(FATAL_ERROR "the run on a file for a data folder did not tell that nothing is saved: ${fourth}")
endif()
