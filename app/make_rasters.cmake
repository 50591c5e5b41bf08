# The rasters of the title's first frame at one screen's size, made by the game itself (headless,
# its first frame and a screenshot of it) into OUT in the raster cache's layout, for the game to ship.
# Usage: cmake -DGAME=drakefeast -DDATA=DIR -DSCREEN=WxH -DOUT=DIR -P make_rasters.cmake
foreach(name GAME DATA SCREEN OUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "make_rasters.cmake: ${name} is not given")
  endif()
endforeach()
set(work "${OUT}.making")
file(REMOVE_RECURSE "${OUT}" "${work}")
file(MAKE_DIRECTORY "${work}")
file(WRITE "${work}/first-frame.script" "frames 1\nscreenshot ${work}/first-frame.png\n")
# An empty cache of its own and no shipped rasters: every raster the frame draws is made and kept.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_CACHE_HOME=${work}/cache" "DRAKEFEAST_RASTERS="
                        "${GAME}" --headless --screen "${SCREEN}" --data "${DATA}" --save :memory: --ads none
                        --script "${work}/first-frame.script"
                RESULT_VARIABLE result OUTPUT_QUIET)
file(GLOB rasters "${work}/cache/drakefeast/rasters/*.rgba")
if(NOT result EQUAL 0 OR NOT rasters)
  message(FATAL_ERROR "make_rasters.cmake: the game made no rasters of its first frame at ${SCREEN} (exit ${result})")
endif()
file(RENAME "${work}/cache/drakefeast/rasters" "${OUT}")
file(REMOVE_RECURSE "${work}")
