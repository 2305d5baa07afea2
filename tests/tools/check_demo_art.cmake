# Runs vavodor-art (ART) into a scratch directory (OUT) and compares every file it draws with the
# one kept in the source tree (SOURCE): worlds/demo/art/... and resources/title.bmp.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${ART}" --art "${OUT}/art" --title "${OUT}/title.bmp"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vavodor-art failed: ${status}")
endif()

file(GLOB_RECURSE drawn RELATIVE "${OUT}/art" "${OUT}/art/*")
list(LENGTH drawn count)
if(count EQUAL 0)
  message(FATAL_ERROR "vavodor-art drew nothing")
endif()
set(pairs "${OUT}/title.bmp=${SOURCE}/resources/title.bmp")
foreach(file IN LISTS drawn)
  list(APPEND pairs "${OUT}/art/${file}=${SOURCE}/worlds/demo/art/${file}")
endforeach()

set(differ "")
foreach(pair IN LISTS pairs)
  string(REPLACE "=" ";" both "${pair}")
  list(GET both 0 made)
  list(GET both 1 kept)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${made}" "${kept}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "${kept}")
  endif()
endforeach()
if(differ)
  string(REPLACE ";" "\n  " listed "${differ}")
  message(FATAL_ERROR "These files differ from what vavodor-art draws now (run the demo-art "
                      "target to regenerate them):\n  ${listed}")
endif()
message(STATUS "${count} art files and the title picture match")
