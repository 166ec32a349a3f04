# Writes the Tiled project from the prefabs into OUT and fails, naming the
# file, when it differs from the committed one in SOURCE.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CANOPY} --assets ${SOURCE}/assets --tiled-types ${OUT}/canopy.tiled-project
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "canopy --tiled-types failed (${rc})")
endif()
foreach(name canopy.tiled-project canopy.objecttypes.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/${name} ${OUT}/${name} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${name} is out of date with the prefabs: run "
                        "build/canopy --tiled-types canopy.tiled-project (it writes both files) and commit them")
  endif()
endforeach()
