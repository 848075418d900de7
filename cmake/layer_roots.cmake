# The include root of each layer: a folder that holds links to the layer's own source folder
# and to those of the layers below it, and nothing else. A library compiled against its root
# finds no header of a layer above it when the include names it from the top ("engine/x.h",
# "./engine/x.h", a macro, #import), so such an include is a compile error. An include
# through ".." is found from the including file's own folder, past the root: those
# scripts/check-layers.py refuses, whatever layer they reach.
#
# Included by CMakeLists.txt; also runs alone, for the checks' own test:
#   cmake -DSOURCE=<tree> -DOUT=<folder> -DLAYERS="platform;core;..." -P cmake/layer_roots.cmake

# Makes <out>/<layer>/ for each layer of the list (lowest first).
function(slideshow_layer_roots source out)
  set(below)
  foreach(layer ${ARGN})
    list(APPEND below ${layer})
    set(root ${out}/${layer})
    # Made anew: a layer's links never outlive a change of the list.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(folder ${below})
      if(IS_DIRECTORY ${source}/${folder})
        file(CREATE_LINK ${source}/${folder} ${root}/${folder} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  slideshow_layer_roots(${SOURCE} ${OUT} ${LAYERS})
endif()
